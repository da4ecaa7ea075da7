/*
 * Enter binds the switch, optionally resets it, compares its state with `_target` and listens to
 * it just when the two differ. The order matters: a state reached before the listener exists
 * raises no reaction, so the direct comparison has to catch it. The `_switch` reference outlives
 * the wait and is shared with CollectGazeTargets.
 */
#include "story/nodes/WaitForDiscreteSwitchNode.h"

#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForDiscreteSwitchNode)
{
    type.Field("_binder", &WaitForDiscreteSwitchNode::_binder)
        .Field("_resetIfInactive", &WaitForDiscreteSwitchNode::_resetIfInactive)
        .Field("_target", &WaitForDiscreteSwitchNode::_target)
        .Implements<IGazeTargets>()
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Discrete Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until the bound Discrete Switch is in the Target state, then moves on; at once when it already "
            "is. With Reset If Inactive a disabled switch is reset first."));
}

void WaitForDiscreteSwitchNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Taken before the calls below, so that the check after the reset can tell this visit from a
    // later one.
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    Input::DiscreteSwitch* found = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { found = _binder.GetComponent<Input::DiscreteSwitch>(); }))
        return;
    _switch = found;
    if (found == nullptr)
    {
        Log().Error(this, "Unable to find DiscreteSwitch on target.");
        Skip();
        return;
    }
    if (!found->Enabled() && _resetIfInactive)
    {
        found->SwitchReset();
        // The reset's hooks may have moved the story on, or taken the switch away.
        if (!visits_.Current(visit))
            return;
        if (!_switch)
        {
            Log().Warning(this, "DiscreteSwitch destroyed while waiting");
            Skip();
            return;
        }
    }
    // Compared after the reset, so a switch that the reset itself put into `_target` moves on
    // here.
    if (found->Current() == _target)
    {
        Skip();
        return;
    }
    // With `_target` 2, a move from 0 to 1 is ignored and the listener stays; the move from 1 to 2
    // ends the wait.
    WaitFor(*found, found->StateChanged,
            [this](int, int current)
            {
                if (current != _target)
                    return;
                StopWaiting();
                Skip();
            });
}

std::string WaitForDiscreteSwitchNode::ToViewString() const
{
    return Engine::Format("{0}\nState : {1}", _binder.ToString(), _target);
}

void WaitForDiscreteSwitchNode::CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const
{
    // `_switch` keeps its value after the wait, hence the extra IsWaiting test.
    if (Input::DiscreteSwitch* waitedOn = _switch.GetIfPresent(); waitedOn != nullptr && IsWaiting())
        targets.push_back(&waitedOn->GetSceneObject());
}

} // namespace Tarn::Corvale::Vignette::Data
