/*
 * Gives a track node its menu entry and output rule, and walks its chain of clips. Clips collects
 * the chain and detects a link back to an earlier clip, which Validate turns into an error.
 */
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
    return ClipNode::FirstClipOf(Children);
}

// Each walk takes a new number and stamps it on the clips it visits, so a clip already bearing it
// closes a cycle, without a separate set. A to B to C and back to B gives A, B, C with B as
// repeated. The counter and stamps are shared and unsynchronised, so walks must not overlap.
TrackNode::ClipChain TrackNode::Clips(std::pmr::memory_resource* memory) const
{
    static std::uint64_t walks = 0;
    const std::uint64_t walk = ++walks;
    ClipChain chain{std::pmr::vector<ClipNode*>(memory)};
    chain.clips.reserve(16); // most tracks are short: one allocation instead of a growth per doubling
    for (ClipNode* clip = FirstClip(); clip != nullptr; clip = clip->NextClip())
    {
        if (clip->chainWalk_ == walk)
        {
            chain.repeated = clip;
            break;
        }
        clip->chainWalk_ = walk;
        chain.clips.push_back(clip);
    }
    return chain;
}

Plotweaver::Graph::ContentValidation TrackNode::Validate()
{
    Plotweaver::Graph::ContentValidation validation = SequencerNode::Validate();
    if (const ClipNode* repeated = Clips().repeated)
        validation.Error(this, "(ID:{0}) The clip chain links back to {1}: its clips would repeat without end.", NodeID,
                         repeated);
    return validation;
}

} // namespace Tarn::Corvale::Sequencer::Data
