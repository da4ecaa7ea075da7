#include "sequencer/TrackNode.h"

#include "platform/world/Reflect.h"
#include "sequencer/ClipNode.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(TrackNode)
{
    type.Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Track", SequenceGraph::StaticType()));
}

Plotweaver::VignetteData::OutputRule TrackNode::GetOutputRule() const
{
    static const Plotweaver::VignetteData::OutputRule rule = Plotweaver::VignetteData::OutputRule::Static(1);
    return rule;
}

ClipNode* TrackNode::FirstClip() const
{
    return Children.empty() ? nullptr : dynamic_cast<ClipNode*>(Children.front().GetIfPresent());
}

} // namespace Tarn::Corvale::Sequencer::Data
