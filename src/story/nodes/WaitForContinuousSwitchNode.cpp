/*
 * Waits for one bound switch to trigger. Enter binds it, resets it if asked, and then either moves
 * on at once or listens for the trigger. Resetting can run other story code, so the visit and the
 * switch are both checked again before Enter goes on.
 */
#include "story/nodes/WaitForContinuousSwitchNode.h"

#include "entities/NodeBinding.h"
#include "input/GazeSubSwitch.h"
#include "input/GazeSuperSwitch.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForContinuousSwitchNode)
{
    type.Field("_binder", &WaitForContinuousSwitchNode::_binder)
        .Field("_resetIfInactive", &WaitForContinuousSwitchNode::_resetIfInactive)
        .Implements<IGazeTargets>()
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Continuous Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until the bound switch (a gaze switch, super switch or head switch) triggers, then moves on; at "
            "once when it has triggered already. With Reset If Inactive a disabled switch is reset and enabled "
            "first."));
}

void WaitForContinuousSwitchNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    Input::IContinuousSwitch* found = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&]
                                             { found = _binder.GetComponentOrInterface<Input::IContinuousSwitch>(); }))
        return;
    // Stored even when null, so the switch of an earlier visit is not kept. The stored reference
    // can also tell later whether the switch still exists, which the plain pointer cannot.
    _switch = found;
    if (found == nullptr)
    {
        Log().Error(this, "Unable to find IContinuousSwitch on target.");
        Skip();
        return;
    }
    // An enabled switch is never reset here, so a trigger it already has counts. A disabled one
    // without the flag is waited on as it is.
    if (!found->Enabled() && _resetIfInactive)
    {
        found->SwitchReset(true);
        // The reset's hooks may have moved the story on, or taken the switch away.
        if (!visits_.Current(visit))
            return;
        if (!_switch)
        {
            Log().Warning(this, "IContinuousSwitch destroyed while waiting");
            Skip();
            return;
        }
    }
    // Read after the reset, so the state the reset leaves behind decides. Without this test the
    // node would wait for a further trigger of a switch that has already triggered.
    if (found->Triggered())
    {
        Skip();
        return;
    }
    // The hook lives in the switch component, which owns the listener's lifetime.
    auto& owner = dynamic_cast<Engine::Object&>(*found);
    // Attached last, so hooks raised by the reset cannot reach this listener. It ends the wait
    // before Skip hands over to the next node.
    WaitFor(owner, found->SwitchTriggered(),
            [this]
            {
                StopWaiting();
                Skip();
            });
}

// `_switch` stays set after the wait, hence the IsWaiting test. A super switch that has a sub
// switch adds two objects, the sub switch's first; other switches add one.
void WaitForContinuousSwitchNode::CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const
{
    Input::IContinuousSwitch* waitedOn = _switch.GetIfPresent();
    if (waitedOn == nullptr || !IsWaiting())
        return;
    if (const auto* superSwitch = dynamic_cast<const Input::GazeSuperSwitch*>(waitedOn))
        if (Input::GazeSubSwitch* sub = superSwitch->SubSwitchInstance())
            targets.push_back(&sub->GetSceneObject());
    targets.push_back(&waitedOn->GetSceneObject());
}

} // namespace Tarn::Corvale::Vignette::Data
