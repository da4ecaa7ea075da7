#pragma once
// TrackNode (menu "Track"): one track of a sequence. Its only child is the track's first clip; a
// missing child, or one that is not a ClipNode, makes an empty track. A chain whose clip links back
// to one before it is cut at the repeat: playing reports it and plays the clips before it, and
// validation reports it as an error.

#include "sequencer/SequencerNode.h"

#include <memory_resource>
#include <vector>

namespace Tarn::Corvale::Sequencer::Data
{

class ClipNode;

class TrackNode : public SequencerNode
{
    TARN_OBJECT(TrackNode, SequencerNode, "Tarn.Corvale.Sequencer.Data.TrackNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override;
    /// The first clip of the track, or null.
    ClipNode* FirstClip() const;

    struct ClipChain
    {
        /// From the first clip on, each once.
        std::pmr::vector<ClipNode*> clips;
        /// The clip a link led back to, where the walk stopped; null when the chain ends.
        ClipNode* repeated = nullptr;
    };
    /// The track's clips in chain order, stopping at a clip already seen; the list lives in `memory`.
    ClipChain Clips(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) const;

    Plotweaver::Graph::ContentValidation Validate() override;
};

} // namespace Tarn::Corvale::Sequencer::Data
