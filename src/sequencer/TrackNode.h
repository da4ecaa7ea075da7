#pragma once
// TrackNode (menu "Track"): one track of a sequence. Its only child is the track's first clip; a
// missing child, or one that is not a ClipNode, makes an empty track.

#include "sequencer/SequencerNode.h"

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
};

} // namespace Tarn::Corvale::Sequencer::Data
