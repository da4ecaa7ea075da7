/*
 * Makes a node without any effect transparent, both to play and to look-ahead.
 */
#include "story/graph/JumpNode.h"

#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/graph/VignetteException.h"

namespace Tarn::Plotweaver::Nodes
{

TARN_DEFINE_TYPE(JumpNode)
{
    type.Attribute(VignetteData::NodeMenuAttribute("Jump"))
        .Attribute(VignetteData::NodeHelpAttribute(
            "Jump nodes transition immediately to their only child node and are meant to serve an organizational "
            "purpose but not a functional purpose."));
}

void JumpNode::Enter(const std::any&)
{
    Skip();
}

std::any JumpNode::LookaheadFor(const Engine::TypeInfo& type)
{
    // Look-ahead is stricter than Enter(): zero or several children throw, with the actual count
    // and the expected 1 in the message. Past this check index 0 is valid.
    if (Children.size() != 1)
        throw Runtime::VignetteDataException(Engine::Format(CHILD_MISMATCH_ERROR, Children.size(), 1));
    return LookaheadChild(type, 0);
}

} // namespace Tarn::Plotweaver::Nodes
