/*
 * Describes the node's animation clip and curve to the reflection system, takes its length from
 * the curve and makes its playable.
 */
#include "sequencer/CrossFadeAnimationNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/CrossFadeAnimationPlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(CrossFadeAnimationNode)
{
    type.Field("_clip", &CrossFadeAnimationNode::_clip)
        .Field("_curve", &CrossFadeAnimationNode::_curve)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Cross Fade Animation", SequenceGraph::StaticType()));
}

// Reads the last key without searching for the latest, so keys must be in time order: keys at 0,
// 0.5 and 2 give 2.
float CrossFadeAnimationNode::Duration() const
{
    return _curve.keys.empty() ? 0.0f : _curve.keys.back().time;
}

ClipPlayablePtr CrossFadeAnimationNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    return storage.Make<CrossFadeAnimationPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
