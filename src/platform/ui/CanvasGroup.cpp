/*
 * Answers whether the canvas groups above a component let it take clicks or be hit by raycasts.
 * Both questions share one walk up the transform chain and differ only in the flag they read; a
 * single refusing group decides the answer.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Engine
{

TARN_DEFINE_TYPE(CanvasGroup)
{
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

void CanvasGroup::SetAlpha(float alpha) noexcept
{
    // Written so that NaN fails both tests and lands on 0.
    alpha_ = alpha >= 1 ? 1.0f : (alpha > 0 ? alpha : 0.0f);
}

namespace
{
template <class Allows> bool EveryLiveGroup(const Component& start, Allows allows)
{
    // Starts at the component's own object, so a group beside it counts too. Destroyed or inactive
    // groups are passed over rather than refusing, and with no live group at all the answer is
    // true.
    for (const Transform* transform = &start.GetTransform(); transform != nullptr; transform = transform->Parent())
        for (const auto& component : transform->GetSceneObject().Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()))
                if (!group->IsDestroyed() && group->IsActiveAndEnabled() && !allows(*group))
                    return false;
    return true;
}
} // namespace

bool CanvasGroup::GroupsAllowInteraction(const Component& object)
{
    return EveryLiveGroup(object, [](const CanvasGroup& group) { return group.Interactable(); });
}

bool CanvasGroup::GroupsAllowRaycasts(const Component& object)
{
    return EveryLiveGroup(object, [](const CanvasGroup& group) { return group.BlocksRaycasts(); });
}

} // namespace Engine
