/*
 * Registers the mixer-parameter clip's fields and menu entry, and builds the playable that runs
 * it.
 */
#include "sequencer/MixerParameterNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/MixerParameterPlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(MixerParameterNode)
{
    // Each string is the name a field is registered under, separate from the C++ member, so a
    // renamed member can keep its string.
    type.Field("_startTime", &MixerParameterNode::_startTime)
        .Field("_startTimeUse", &MixerParameterNode::_startTimeUse)
        .Field("_duration", &MixerParameterNode::_duration)
        .Field("_mixerParameter", &MixerParameterNode::_mixerParameter)
        .Field("_target", &MixerParameterNode::_target)
        .Field("_curveUse", &MixerParameterNode::_curveUse)
        .Field("_curve", &MixerParameterNode::_curve)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Adjust Mixer Parameter", SequenceGraph::StaticType()));
}

ClipPlayablePtr MixerParameterNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    // The playable copies none of the settings: it reads target, curve and duration from this node
    // on every frame, so a change made during a run shows on the next one.
    return storage.Make<MixerParameterPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
