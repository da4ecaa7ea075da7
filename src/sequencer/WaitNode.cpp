/*
 * Registers the wait clip's start, start mode and duration as serialized fields with a menu entry,
 * and creates its playable.
 */
#include "sequencer/WaitNode.h"

#include "platform/world/Reflect.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/WaitPlayable.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(WaitNode)
{
    type.Field("_startTime", &WaitNode::_startTime)
        .Field("_startTimeUse", &WaitNode::_startTimeUse)
        .Field("_duration", &WaitNode::_duration)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait", SequenceGraph::StaticType()));
}

ClipPlayablePtr WaitNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    // The playable keeps a reference to this node, so the node must outlive it.
    return storage.Make<WaitPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
