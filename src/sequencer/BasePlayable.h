#pragma once
// BasePlayable: the base of the run-time tree a sequence player builds for one run (SequencePlayable,
// TrackPlayable, the clip playables). State changes travel down the tree synchronously: setting a
// new State calls OnPlayStateChanged while State still reads the old value, then stores what it
// returns. Setting the current value does nothing.
//
// A change may call out (a clip's end action, a tween's hook) into code that changes the same
// playable again. A nested request for the change already in progress does nothing, so an end
// action that stops or replaces its own run cannot apply the end state twice or recurse.

#include "core/Notify.h"
#include "sequencer/FrameInfo.h"
#include "sequencer/PlayState.h"

namespace Tarn::Corvale::Sequencer
{

class BasePlayable
{
public:
    BasePlayable() = default;
    virtual ~BasePlayable() = default;
    BasePlayable(const BasePlayable&) = delete;
    BasePlayable& operator=(const BasePlayable&) = delete;

    PlayState State() const noexcept { return _state; }
    void SetState(PlayState value);

    /// Advances the playable to `frameInfo.time`.
    virtual void ProcessFrame(const FrameInfo& frameInfo) = 0;

protected:
    /// Reacts to a change while State still holds the old value; returns the state to store.
    virtual PlayState OnPlayStateChanged(PlayState value) = 0;
    /// For the clip kinds that switch on a change: a value outside PlayState raises
    /// ArgumentOutOfRangeException("value") carrying the number.
    static void RequireKnownState(PlayState value);

    /// The logger every playable shares ("Tarn.Corvale.Sequencer.SequencePlayable").
    static const Core::Notify& Log();

private:
    friend class TrackPlayable;

    PlayState _state = PlayState::Uninitalized;
    bool changing_ = false;
    PlayState changingTo_ = PlayState::Uninitalized;
};

} // namespace Tarn::Corvale::Sequencer
