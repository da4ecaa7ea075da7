/*
 * Runs a whole gaze entry inside one call: bind the handler, find the pointer, enter, optionally
 * click, then leave. Enter is Point without the click, while PointerOrSkip is static and takes the
 * node to skip, so other node kinds can share its lookup. Since the pointer calls may move the
 * story on, the click and the final Skip depend on the visit still being current.
 */
#include "story/nodes/EnterGazeSwitchNode.h"

#include "entities/NodeBinding.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(EnterGazeSwitchNode)
{
    type.Field("binder", &EnterGazeSwitchNode::binder)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Enter Gaze Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Puts the virtual pointer on the bound switch, as if the user looked at it, and moves on at once. "
            "The switch stays looked at until the pointer is put elsewhere."));
}

Input::VirtualPointer* EnterGazeSwitchNode::PointerOrSkip(Plotweaver::VignetteData::VignetteNode& node)
{
    Input::VirtualPointer* pointer = Input::AppVirtualPointer();
    if (pointer == nullptr)
    {
        Log().Error(&node, "Unable to find VirtualPointer.");
        node.Skip();
    }
    return pointer;
}

void EnterGazeSwitchNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    Point(false);
}

void EnterGazeSwitchNode::Point(bool click)
{
    // Taken before the binding and the pointer calls, so a move asked for in either makes the
    // later Current checks fail.
    const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
    Input::IVirtualPointerHandler* handler = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(
            *this, [&] { handler = binder.GetComponentOrInterface<Input::IVirtualPointerHandler>(); }))
        return;
    Input::VirtualPointer* pointer = PointerOrSkip(*this);
    if (pointer == nullptr)
        return;
    // The handler reacts inside these calls (a switch may fill and trigger at once), and listeners
    // of its hooks may move the story on before this node does.
    pointer->EnterPointer(handler);
    if (click && visits_.Current(visit))
        pointer->ClickPointer(handler);
    // When the entry or the click has already moved the story on, a second Skip would ask for one
    // move too many.
    if (visits_.Current(visit))
        Skip();
}

std::any EnterGazeSwitchNode::Exit()
{
    visits_.Exit();
    return {};
}

} // namespace Tarn::Corvale::Vignette::Data
