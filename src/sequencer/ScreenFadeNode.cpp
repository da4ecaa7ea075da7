/*
 * Registers the screen-fade clip's fields and menu entry, and builds the playable that drives the
 * fade.
 */
#include "sequencer/ScreenFadeNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/ScreenFadePlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(ScreenFadeNode)
{
    // The strings are the registered names and follow the members exactly, which is why "persist"
    // has no underscore.
    type.Field("_duration", &ScreenFadeNode::_duration)
        .Field("_startTime", &ScreenFadeNode::_startTime)
        .Field("_startTimeUse", &ScreenFadeNode::_startTimeUse)
        .Field("_curve", &ScreenFadeNode::_curve)
        .Field("_fadeInstruction", &ScreenFadeNode::_fadeInstruction)
        .Field("persist", &ScreenFadeNode::persist)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Screen Fade", SequenceGraph::StaticType()));
}

ClipPlayablePtr ScreenFadeNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    // The playable refers back to this node for the curve, the duration and `persist`, so
    // `persist` counts as it stands when the clip finishes.
    return storage.Make<ScreenFadePlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
