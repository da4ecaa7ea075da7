#pragma once
// Button: a UI component that raises its click hook when it is clicked. It is a click handler of
// the pointer events, so a click anywhere on its object or below it (where nothing nearer handles
// clicks) reaches it. A click is taken while the button is live and interactable (its own flag and
// every live canvas group on its object and above); pointer clicks count with the primary button
// only, and a click without a pointer record (the virtual pointer's) counts as primary.

#include "platform/core/EventHook.h"
#include "platform/events/PointerEvents.h"
#include "platform/ui/Graphic.h"

namespace Engine
{

class Button : public UIComponent, public IPointerClickHandler
{
    TARN_OBJECT(Button, UIComponent, "HostkitEngine.Button")

public:
    /// Raised on every click taken; persisted `onClick` (authored listeners run first). Listeners
    /// run inside the click delivery and may disable or destroy the button.
    EventHook<>& OnClick() noexcept { return onClick_; }
    /// Persisted `interactable`, default true.
    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept { interactable_ = interactable; }
    /// Its own flag and the canvas groups above allow clicks.
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData* eventData) override;

private:
    EventHook<> onClick_;
    bool interactable_ = true;
};

} // namespace Engine
