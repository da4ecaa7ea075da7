#pragma once
// ClipPlayable: the run-time side of one clip. It keeps the clip node it was built from and the
// playable of the previous clip of its chain (owned by the same track).
//
// Contract of every clip kind:
// - ProcessFrame does nothing while the time is before the clip's start, and sets the clip's own
//   State to Finished when its end condition is met;
// - OnPlayStateChanged(Uninitalized) undoes what the clip did and readies it for a new run; Playing
//   and Paused resume and suspend what it drives; Finished applies the clip's end state (also when
//   the clip never got to run) and releases what it holds.
//
// Times on the sequence's clock: StartTime is the node's start value for a Fixed clip, and the end
// of the previous clip plus that value for a RelativeToPrevious one; EndTime is StartTime plus the
// node's Duration. They are computed on first read and kept until the track resets the run (a reset
// clip may change its length), so reading them costs nothing per frame.

#include "sequencer/BasePlayable.h"
#include "sequencer/ClipNode.h"

#include "platform/core/Object.h"

namespace Tarn::Corvale::Sequencer
{

class ClipPlayable : public BasePlayable
{
public:
    /// `clipNode` null raises ArgumentNullException("clipNode").
    ClipPlayable(Data::ClipNode* clipNode, ClipPlayable* prev);

    /// The clip's start on the sequence's clock. An unknown TimeUse raises
    /// ArgumentOutOfRangeException.
    virtual float StartTime() const;
    virtual float EndTime() const;

    /// The node the clip was built from; NullReferenceException once the node's memory is gone.
    Data::ClipNode& Source() const { return *_source; }
    ClipPlayable* Prev() const noexcept { return _prev; }

protected:
    /// Forgets the kept times; the track calls it when it resets the run.
    void ForgetTimes() noexcept { startKnown_ = false; }

    Engine::Ref<Data::ClipNode> _source;
    ClipPlayable* _prev;

private:
    friend class TrackPlayable;

    mutable float start_ = 0;
    mutable bool startKnown_ = false;
};

} // namespace Tarn::Corvale::Sequencer
