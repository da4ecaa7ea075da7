/*
 * Drives a virtual pointer onto a bound super switch, then onto the gaze switch of its sub-switch,
 * with an optional click. Each pointer call can run listeners that move the story on, so the visit
 * token taken at the start is checked again before the node clicks or skips. Failed lookups are
 * logged and skipped past, so the story goes on without the gaze input.
 */
#include "story/nodes/EnterGazeSuperSwitchNode.h"

#include "entities/NodeBinding.h"
#include "input/GazeSubSwitch.h"
#include "input/GazeSuperSwitch.h"
#include "input/GazeSwitch.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/EnterGazeSwitchNode.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(EnterGazeSuperSwitchNode)
{
    type.Field("binder", &EnterGazeSuperSwitchNode::binder)
        .Field("sendClick", &EnterGazeSuperSwitchNode::sendClick)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Enter Gaze Super Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Puts the virtual pointer on the bound super switch, then on the gaze switch of the sub-switch it "
            "shows, and moves on at once. With Send Click the sub-switch is clicked too, which triggers it."));
}

void EnterGazeSuperSwitchNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    Input::GazeSuperSwitch* found = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { found = binder.GetComponent<Input::GazeSuperSwitch>(); }))
        return;
    if (found == nullptr)
    {
        Log().Error(this, "Unable to find GazeSuperSwitch on target.");
        Skip();
        return;
    }
    Input::VirtualPointer* pointer = EnterGazeSwitchNode::PointerOrSkip(*this);
    if (pointer == nullptr)
        return;

    // Every pointer call runs the switches' reactions, and listeners of their hooks, inside it.
    const Engine::Ref<Input::GazeSuperSwitch> superSwitch(found);
    // Comes before the sub-switch is read, as the super switch's reaction to the pointer may
    // decide which one it shows.
    pointer->EnterPointer(found);
    if (!visits_.Current(visit))
        return;
    // Goes through the Ref instead of the raw pointer, because the super switch may be gone after
    // the reactions to EnterPointer. That case ends in the same warning as a missing sub-switch.
    Input::GazeSubSwitch* subSwitch = superSwitch ? superSwitch->SubSwitchInstance() : nullptr;
    Input::GazeSwitch* sub = subSwitch != nullptr ? subSwitch->GetComponent<Input::GazeSwitch>() : nullptr;
    if (sub == nullptr)
    {
        Log().Warning(this, "GazeSuperSwitch has no sub-switch to enter.");
        Skip();
        return;
    }
    pointer->EnterPointer(sub);
    // Entering the sub-switch may already have moved the story on, and a click would then act for
    // a visit that is over.
    if (sendClick && visits_.Current(visit))
        pointer->ClickPointer(sub);
    // Checked once more because the click runs listeners too; skipping after they moved on would
    // advance the story twice.
    if (visits_.Current(visit))
        Skip();
}

std::any EnterGazeSuperSwitchNode::Exit()
{
    visits_.Exit();
    return {};
}

} // namespace Tarn::Corvale::Vignette::Data
