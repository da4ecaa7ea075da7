#pragma once
// CanvasGroup: fades, and switches interaction for, the UI on its object and below it.

#include "platform/world/Component.h"

namespace Engine
{

class CanvasGroup : public Component
{
    TARN_OBJECT(CanvasGroup, Component, "HostkitEngine.CanvasGroup")

public:
    /// Opacity of the group (persisted `alpha`, default 1), kept in [0, 1] (a NaN reads as 0).
    float Alpha() const noexcept { return alpha_; }
    void SetAlpha(float alpha) noexcept;
    /// Whether buttons below it take clicks (persisted `interactable`, default true).
    bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool interactable) noexcept { interactable_ = interactable; }
    /// Whether graphics below it can be hit by the canvas raycaster (persisted `blocksRaycasts`,
    /// default true).
    bool BlocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) noexcept { blocksRaycasts_ = blocks; }

    /// A stored alpha outside [0, 1] is brought into it.
    void OnAfterLoad() override { SetAlpha(alpha_); }

    /// Whether every live group on `object` and its ancestors allows interaction (or blocks
    /// raycasts, for the second).
    static bool GroupsAllowInteraction(const Component& object);
    static bool GroupsAllowRaycasts(const Component& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace Engine
