/*
 * Points at the bound switch and clicks it, leaving the work to the inherited Point.
 */
#include "story/nodes/TriggerGazeSwitchNode.h"

#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(TriggerGazeSwitchNode)
{
    type.Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Trigger Gaze Switch"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Puts the virtual pointer on the bound switch and clicks it, which triggers a gaze switch at once, "
            "then moves on."));
}

void TriggerGazeSwitchNode::Enter(const std::any& input)
{
    // Calls VignetteNode's Enter and not that of EnterGazeSwitchNode; Point(true) below does the
    // pointing, the click and the moving on.
    VignetteNode::Enter(input);
    Point(true);
}

} // namespace Tarn::Corvale::Vignette::Data
