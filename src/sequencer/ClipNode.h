#pragma once
// ClipNode: the base of every clip kind. A clip is a data node that holds its authored fields and
// makes the playable that does its work while the sequence clock passes through it. Its first child,
// when it is a clip, is the next clip of the same track; further children are ignored.
//
// StartTime, StartTimeUse and Duration are authored (data-side) values: for a RelativeToPrevious clip
// StartTime is an offset from the previous clip's end, and EndTime (StartTime + Duration) is an offset
// too. Times on the sequence's clock are computed by the clip's playable (ClipPlayable::StartTime).

#include "sequencer/ClipStorage.h"
#include "sequencer/ClipTiming.h"
#include "sequencer/SequencerNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarn::Corvale::Sequencer::Data
{

class ClipNode : public SequencerNode
{
    TARN_OBJECT(ClipNode, SequencerNode, "Tarn.Corvale.Sequencer.Data.ClipNode")

public:
    /// At most one child: the next clip.
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }

    /// The authored start value, read as StartTimeUse says.
    virtual float StartTime() const = 0;
    virtual TimeUse StartTimeUse() const = 0;
    /// The clip's length as far as the data alone can tell.
    virtual float Duration() const = 0;
    /// StartTime + Duration (an offset for a RelativeToPrevious clip).
    virtual float EndTime() const { return StartTime() + Duration(); }
    /// Makes this clip's playable for a new run in `storage` (`storage.Make<T>(...)`); `prev` is the
    /// playable of the previous clip of the chain, or null for a track's first clip. May throw: the
    /// clip is then left out of its track.
    virtual ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) = 0;

    /// The next clip of the chain: the first child when it is present and a clip, else null.
    ClipNode* NextClip() const;
    /// The first of `outputs` when it is present and a clip, else null.
    static ClipNode* FirstClipOf(const std::vector<Engine::Ref<Plotweaver::VignetteData::VignetteNode>>& outputs);

private:
    friend class TrackNode;
    // The walk of TrackNode::Clips that last met this clip: a clip met twice in one walk closes a loop.
    // A mark on the clip instead of a set of the clips seen, since every Play walks every track.
    mutable std::uint64_t chainWalk_ = 0;
};

} // namespace Tarn::Corvale::Sequencer::Data
