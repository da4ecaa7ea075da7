/*
 * Moves a bound switch one time on entry and then leaves the node. The move can run listeners that
 * advance the story themselves, so Enter takes a visit token first and skips only if that visit is
 * still the current one. Exit closes the visit.
 */
#include "story/nodes/ControlDiscreteSwitchNode.h"

#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(ControlDiscreteSwitchNode)
{
    type.Field("_binder", &ControlDiscreteSwitchNode::_binder)
        .Field("_decrement", &ControlDiscreteSwitchNode::_decrement)
        .Field("_jump", &ControlDiscreteSwitchNode::_jump)
        .Field("_jumpValue", &ControlDiscreteSwitchNode::_jumpValue)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Control Discrete Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Moves the bound Discrete Switch once and moves on: to the Jump Value when Jump is set, otherwise "
            "one state down when Decrement is set, otherwise one state up."));
}

void ControlDiscreteSwitchNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Taken before binding and before the switch moves, so that leaving the node during either can
    // be noticed afterwards.
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    Input::DiscreteSwitch* found = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { found = _binder.GetComponent<Input::DiscreteSwitch>(); }))
        return;
    _switch = found;
    // A missing switch is logged but still falls through to the skip below, so the story does not
    // stall.
    if (found == nullptr)
        Log().Error(this, "Unable to bind or find DiscreteSwitch.");
    else if (_jump)
        found->Jump(_jumpValue);
    else if (_decrement)
        found->Decrement();
    else
        found->Increment();
    // Listeners of the switch's hooks may have moved the story on already.
    if (visits_.Current(visit))
        Skip();
}

std::any ControlDiscreteSwitchNode::Exit()
{
    // Ends the visit, so an Enter still running further up the call stack does not skip a second
    // time.
    visits_.Exit();
    return {};
}

std::string ControlDiscreteSwitchNode::ToViewString() const
{
    // Tests the flags in the same order as Enter: with both set and a jump value of 3, the text is
    // "Jump -> 3".
    const std::string action =
        _jump ? Engine::Format("Jump -> {0}", _jumpValue) : std::string(_decrement ? "Decrement" : "Increment");
    return Engine::Format("{0}\n{1}", _binder.ToString(), action);
}

} // namespace Tarn::Corvale::Vignette::Data
