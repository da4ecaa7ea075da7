/*
 * The list of attached listeners is the node's whole waiting state: Enter fills it, each
 * completion removes an entry, and an empty list means there is nothing left to wait for. The
 * separate list of tween references serves Update, which uses it to notice destroyed tweens.
 */
#include "story/nodes/WaitForTweenNode.h"

#include "entities/NodeBinding.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

#include <algorithm>

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForTweenNode)
{
    type.Field("_binder", &WaitForTweenNode::_binder)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Tweens"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until every tween on the bound object has completed, then moves on. Tweens that are already "
            "complete are not waited for."));
}

void WaitForTweenNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Both lists are emptied before binding, so an early return leaves nothing of a previous visit
    // for Update to act on.
    listeners_.clear();
    _tweens.clear();
    std::vector<TweenBase*> found;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { found = _binder.GetComponents<TweenBase>(); }))
        return;
    if (found.empty())
    {
        Log().Error(this, "Unable to find Tweens on target.");
        Skip();
        return;
    }
    for (TweenBase* tween : found)
    {
        // Complete tweens are recorded too, so destroying one of them while others still run also
        // ends the wait.
        _tweens.emplace_back(tween);
        if (tween->Complete())
            continue;
        NodeListener<>& listener = listeners_.emplace_back();
        listener.Attach(*tween, tween->Completed(), [this, tween] { OnTweenCompleted(tween); });
    }
    if (listeners_.empty())
        Skip();
}

void WaitForTweenNode::OnTweenCompleted(const TweenBase* tween)
{
    // Erasing the entry detaches the listener that is running now; the hook keeps the running
    // function alive until its invocation ends.
    std::erase_if(listeners_, [tween](const NodeListener<>& listener) { return listener.Owner() == tween; });
    // With three tweens, one complete on entry, two listeners exist; the first completion leaves
    // one and the second moves on.
    if (listeners_.empty())
        Skip();
}

void WaitForTweenNode::Update()
{
    if (listeners_.empty())
        return;
    const bool anyGone = std::any_of(_tweens.begin(), _tweens.end(),
                                     [](const Engine::Ref<TweenBase>& tween) { return !tween.IsPresent(); });
    if (anyGone)
    {
        Log().Warning(this, "Tweens destroyed while waiting");
        // Cleared before Skip, so a surviving tween that completes later cannot move the story on
        // again.
        listeners_.clear();
        Skip();
    }
}

std::any WaitForTweenNode::Exit()
{
    listeners_.clear();
    return {};
}

} // namespace Tarn::Corvale::Vignette::Data
