/*
 * Takes the application's virtual pointer off its target in a single step, with no waiting state
 * to undo at exit. The deprecated kind adds only its own type registration with an attribute and
 * runs the same Enter.
 */
#include "story/nodes/ExitVirtualPointerNode.h"

#include "input/VirtualPointer.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(ExitVirtualPointerNode)
{
    // The older alias derives from this kind; it must not inherit the menu entry.
    Plotweaver::VignetteData::NodeMenuAttribute menu("Exit Virtual Pointer Node");
    menu.Inherited = false;
    type.Field("binder", &ExitVirtualPointerNode::binder)
        .Attribute(std::move(menu))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Makes the application's virtual pointer leave whatever it is on, then moves on."));
}

TARN_DEFINE_TYPE(ExitVideo360PointerNode)
{
    // The note is a string_view, which does not convert to std::string implicitly, hence the
    // explicit copy.
    type.Attribute(ObsoleteAttribute(std::string(DEPRECATION_NOTE)));
}

void ExitVirtualPointerNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    if (Input::VirtualPointer* pointer = Input::AppVirtualPointer())
        pointer->ExitPointer();
    else
        Log().ErrorOnce(this, "No VirtualPointer on the application; there is no pointer to exit.");
    Skip();
}

} // namespace Tarn::Corvale::Vignette::Data
