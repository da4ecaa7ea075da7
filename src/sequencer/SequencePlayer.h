#pragma once
// SequencePlayer: the component that plays one sequence graph at a time on the frame loop.
//
// Play() converts the graph into a run (a SequencePlayable tree), starts it and performs its first
// frame step at once, at sequence time 0: a sequence that is over at time 0 invokes Finished and
// Closed before Play returns. Each later frame step hands the run the time since its start mark
// (scaled game time, less any time spent paused). The component is enabled exactly while it has a
// run that is not paused, so an idle or paused player costs nothing per frame.
//
// Hooks (no arguments), in the order they are invoked:
//   Started   a run started (inside Play, before its first step);
//   Paused    Pause() paused the run (again on each Pause of a paused run);
//   UnPaused  UnPause() resumed it;
//   Stopped   Stop() ended the run;
//   Finished  the run ended by itself (never for a looping run: it restarts without hooks);
//   Closed    after Stopped or Finished: the run is over either way.
// A run replaced by Play() applies its clips' end states and invokes no hook.
//
// Listeners, and clips (an instant clip's action, a tween's Completed hook), may call back into the
// player: Play() or Stop() from a Finished listener, a clip's end action that plays the player again.
// After every such call-out the player reads its current run again and stops working on a run that
// was replaced or ended, so no hook is lost or doubled and no run is left playing unowned:
// - a run being stopped or replaced is taken off the player before its clips apply their end
//   states, so code they call sees no run (State Uninitalized) and a Play from there starts a new
//   one; Stopped and Closed are still invoked for the stopped run afterwards;
// - a Finished listener that plays again starts the new run before Closed is invoked for the old
//   one, so Closed listeners already see the new run.
// Add listeners with AddListener and keep the token to remove them (RemoveListener is safe while
// the hook is being invoked).

#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"
#include "sequencer/FrameInfo.h"
#include "sequencer/PlayState.h"
#include "sequencer/SequenceGraph.h"

#include <memory>

namespace Tarn::Corvale::Sequencer
{

class SequencePlayable;

class SequencePlayer : public Engine::Component
{
    TARN_OBJECT(SequencePlayer, Engine::Component, "Tarn.Corvale.Sequencer.SequencePlayer")

public:
    using Hook = Engine::EventHook<>;

    /// How deep Play() may nest inside itself (a clip or listener that plays its own player at once,
    /// again and again) before it refuses.
    static constexpr int PlayNestingLimit = 32;

    SequencePlayer();
    ~SequencePlayer() override;

    /// The sequence Play() plays, or null.
    Data::SequenceGraph* Sequence() const noexcept { return _sequence.GetIfPresent(); }
    /// Whether the run restarts whenever it finishes.
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool loop) noexcept { _loop = loop; }

    Hook& Started() noexcept { return _started; }
    Hook& Paused() noexcept { return _paused; }
    Hook& UnPaused() noexcept { return _unPaused; }
    Hook& Stopped() noexcept { return _stopped; }
    Hook& Finished() noexcept { return _finished; }
    Hook& Closed() noexcept { return _closed; }

    /// A sequence is present.
    bool Valid() const noexcept { return _sequence.IsPresent(); }
    /// The run's state, or Uninitalized when there is no run.
    PlayState State() const noexcept;
    /// There is a run that is not finished (playing or paused).
    bool IsRunning() const noexcept;
    /// The current run, for inspection; null when idle.
    SequencePlayable* Playable() const noexcept { return _playable.get(); }
    /// What the last frame step handed the run.
    const FrameInfo& LastFrame() const noexcept { return _frameInfo; }

    void Play(Data::SequenceGraph* sequence);
    void Play(Data::SequenceGraph* sequence, bool loop);
    /// Replaces any current run (which applies its end states, without hooks) with a new run of
    /// Sequence(). No sequence: logs "Sequence not specified." and leaves any run alone. A sequence
    /// whose conversion fails also leaves the current run alone, and logs the error.
    void Play();
    /// Pauses a playing (or paused) run and invokes Paused; logs "Sequence not running." otherwise.
    void Pause();
    /// Enables the component, then resumes a paused run so that its clock skips the paused interval,
    /// and invokes UnPaused; logs "Sequence not running or not paused." otherwise.
    void UnPause();
    /// Ends the run (its unfinished clips apply their end states), then invokes Stopped and Closed.
    /// Does nothing when there is no run.
    void Stop();
    /// Sets the start mark to now and clears the frame info.
    void ResetTime();

protected:
    /// The frame step: advances the run to the time since its start mark.
    void OnUpdate() override { Step(); }

    static const Core::Notify& Log();

private:
    void Step();

    Engine::Ref<Data::SequenceGraph> _sequence;
    bool _loop = false;
    Hook _started;
    Hook _paused;
    Hook _unPaused;
    Hook _stopped;
    Hook _finished;
    Hook _closed;

    // Shared so that a step, Play or Stop keeps the run it works on alive while listeners replace it.
    std::shared_ptr<SequencePlayable> _playable;
    // The start mark, in game time. Kept in double so that sequence times stay exact over long play.
    double _playTime = 0;
    FrameInfo _frameInfo;
    int playDepth_ = 0;
};

} // namespace Tarn::Corvale::Sequencer
