/*
 * Turns a delivered pointer click into the button's click hook, after checking the pointer button,
 * the component's live state, its own flag and the canvas groups above it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Button)
{
    type.Implements<IPointerClickHandler>()
        .Field("onClick", &Button::onClick_)
        .Field("interactable", &Button::interactable_);
}

bool Button::IsInteractable() const
{
    return interactable_ && CanvasGroup::GroupsAllowInteraction(*this);
}

void Button::OnPointerClick(PointerEventData* eventData)
{
    if (eventData != nullptr && eventData->button != InputButton::Left)
        return;
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // Last on purpose: a listener may destroy the button, so no member is touched afterwards.
    onClick_.Invoke();
}

} // namespace Engine
