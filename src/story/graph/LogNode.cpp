/*
 * Logs a configured text when play reaches the node, then passes control on within the same call.
 */
#include "story/graph/LogNode.h"

#include "platform/core/Log.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Plotweaver::Nodes
{

TARN_DEFINE_TYPE(LogNode)
{
    type.Field("Message", &LogNode::Message)
        .Attribute(VignetteData::NodeMenuAttribute("Log"))
        .Attribute(VignetteData::NodeHelpAttribute(
            "Log Nodes output a debug log message and immediately transition to the next node."));
}

void LogNode::Enter(const std::any&)
{
    // Logging comes before Skip(), so this line precedes whatever the transition goes on to log.
    Engine::Log::Info(Message, this);
    Skip();
}

Graph::ContentValidation LogNode::Validate()
{
    Graph::ContentValidation validation = VignetteNode::Validate();
    // Only a warning, because Enter() still logs the empty text and moves on.
    if (Message.empty())
        validation.Warning(this, "LogNode {0} has an empty message.", this);
    return validation;
}

} // namespace Tarn::Plotweaver::Nodes
