/*
 * Pushes one progress value to the tweens found on the bound object, then moves the story on
 * within the same Enter. The found pointers are turned into tracked references before the first
 * tween is touched, and each is looked up again at its turn.
 */
#include "story/nodes/SetTweenProgressNode.h"

#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(SetTweenProgressNode)
{
    type.Field("_binder", &SetTweenProgressNode::_binder)
        .Field("_unsetTrigger", &SetTweenProgressNode::_unsetTrigger)
        .Field("_progress", &SetTweenProgressNode::_progress)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Set Tween Progress"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Sets every tween on the bound object to the given progress (0 = start, 1 = end) and moves on. With "
            "Unset Trigger, a running triggered tween is stopped first so that it accepts the new progress."));
}

void SetTweenProgressNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    std::vector<Animation::TweenBase*> found;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { found = _binder.GetComponents<Animation::TweenBase>(); }))
        return;
    // No return here: the loop then has nothing to do and the story still moves on.
    if (found.empty())
        Log().Error(this, "Unable to find Tweens on target.");
    // Setting a progress raises Completed, whose listeners may destroy other tweens of the list.
    const std::vector<Engine::Ref<Animation::TweenBase>> tweens(found.begin(), found.end());
    for (const Engine::Ref<Animation::TweenBase>& tween : tweens)
    {
        Animation::TweenBase* present = tween.GetIfPresent();
        if (present == nullptr)
            continue;
        if (_unsetTrigger)
            present->UnsetTrigger();
        // Passed on as stored, without clamping in this node. It has to follow UnsetTrigger, since
        // a triggered tween may ignore it.
        present->SetProgress(_progress);
    }
    // Outside the loop, so the node moves on once however many tweens were set.
    Skip();
}

// With progress 0.5 the second line reads "To : 0.5 Unset Trigger"; without the flag it is "To :
// 0.5 " with a trailing space.
std::string SetTweenProgressNode::ToViewString() const
{
    return Engine::Format("{0}\nTo : {1} {2}", _binder.ToString(), _progress, _unsetTrigger ? "Unset Trigger" : "");
}

} // namespace Tarn::Corvale::Vignette::Data
