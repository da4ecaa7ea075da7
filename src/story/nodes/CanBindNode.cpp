/*
 * Supplies the branch condition for its base class: whether the binder's target exists at the
 * moment of asking.
 */
#include "story/nodes/CanBindNode.h"

#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(CanBindNode)
{
    type.Field("_binder", &CanBindNode::_binder)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Can Bind"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Takes the True output when the binder finds a scene object, the False output otherwise."));
}

std::string CanBindNode::ToViewString() const
{
    return _binder.ToString();
}

void CanBindNode::SetOutput()
{
    // Queries the binder afresh, so the value handed on at exit can differ from the one that chose
    // the branch.
    _output = Eval();
}

bool CanBindNode::Eval()
{
    return _binder.Exists();
}

} // namespace Tarn::Corvale::Vignette::Data
