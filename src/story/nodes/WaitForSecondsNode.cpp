/*
 * Enter stores a start time and Update compares the game time with start plus duration, so nothing
 * is counted down per frame.
 */
#include "story/nodes/WaitForSecondsNode.h"

#include "platform/world/Reflect.h"
#include "platform/world/World.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForSecondsNode)
{
    type.Field("_seconds", &WaitForSecondsNode::_seconds)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Seconds"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits the given number of seconds of game time (slowed or sped up with the time scale), then moves "
            "on."));
}

void WaitForSecondsNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    _timeEntered = Engine::Time::GameTimeAsDouble();
}

void WaitForSecondsNode::Update()
{
    // Entered at 12.0 with `_seconds` 2.5, the node leaves at the first step that has reached
    // 14.5; zero or less leaves at the first step.
    if (Engine::World::Current().HasReached(_timeEntered + static_cast<double>(_seconds)))
        Skip();
}

} // namespace Tarn::Corvale::Vignette::Data
