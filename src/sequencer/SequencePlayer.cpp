/*
 * Runs one sequence at a time and reports its life through hooks. Play builds a SequencePlayable,
 * retires the current one, installs the new one and calls Step, which also serves each later
 * update, computing the frame's times and handling the end or the loop restart. State changes and
 * hooks can call back into the player, so methods hold the run in a local shared pointer and stop
 * once _playable no longer matches it. Enabling and disabling the component follows the run and
 * has to happen before the hooks.
 */
#include "sequencer/SequencePlayer.h"

#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"
#include "sequencer/SequencePlayable.h"

#include <utility>

namespace Tarn::Corvale::Sequencer
{

TARN_DEFINE_TYPE(SequencePlayer)
{
    // The run is play-time state: a stored player loads idle.
    type.Field("_sequence", &SequencePlayer::_sequence)
        .Field("_loop", &SequencePlayer::_loop)
        .Field("_started", &SequencePlayer::_started)
        .Field("_paused", &SequencePlayer::_paused)
        .Field("_unPaused", &SequencePlayer::_unPaused)
        .Field("_stopped", &SequencePlayer::_stopped)
        .Field("_finished", &SequencePlayer::_finished)
        .Field("_closed", &SequencePlayer::_closed)
        .Method("Play", static_cast<void (SequencePlayer::*)()>(&SequencePlayer::Play))
        .Method("Pause", &SequencePlayer::Pause)
        .Method("UnPause", &SequencePlayer::UnPause)
        .Method("Stop", &SequencePlayer::Stop)
        .Method("ResetTime", &SequencePlayer::ResetTime);
}

SequencePlayer::SequencePlayer() = default;
SequencePlayer::~SequencePlayer() = default;

const Core::Notify& SequencePlayer::Log()
{
    return Core::LoggerOf<SequencePlayer>();
}

PlayState SequencePlayer::State() const noexcept
{
    return _playable ? _playable->State() : PlayState::Uninitalized;
}

bool SequencePlayer::IsRunning() const noexcept
{
    return _playable && _playable->State() != PlayState::Finished;
}

void SequencePlayer::Play(Data::SequenceGraph* sequence)
{
    // Stored even if the Play below then refuses or fails, so Sequence() may differ from what is
    // playing.
    _sequence = sequence;
    Play();
}

void SequencePlayer::Play(Data::SequenceGraph* sequence, bool loop)
{
    _sequence = sequence;
    _loop = loop;
    Play();
}

void SequencePlayer::Play()
{
    // Kept here: a listener called below may set another sequence for its own Play.
    Data::SequenceGraph* sequence = _sequence.GetIfPresent();
    if (sequence == nullptr)
    {
        Log().Error(this, "Sequence not specified.");
        return;
    }
    // The outermost call sees depth 0 and the 32nd sees 31, so the 33rd nested call is the first
    // to be refused.
    if (playDepth_ >= PlayNestingLimit)
    {
        Log().Error(this,
                    "Sequence {0} was not started: Play was called inside itself {1} times (does a clip or "
                    "listener play this player again at once?)",
                    sequence->Name(), PlayNestingLimit);
        return;
    }
    // The destructor lowers the depth on every way out of Play, exceptions included.
    struct Nested
    {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    } nested(playDepth_);

    // Built before the current run is touched, so a sequence that cannot be converted leaves that
    // run playing instead of ending it without a hook.
    std::shared_ptr<SequencePlayable> run;
    try
    {
        run = std::make_shared<SequencePlayable>(sequence, this);
    }
    catch (const std::exception& error)
    {
        Log().Error(this, "Sequence {0} threw an Exception converting to Playable\n{1}", sequence->Name(),
                    error.what());
        return;
    }
    // End actions of a replaced run may start runs of their own; those are replaced in turn.
    while (std::shared_ptr<SequencePlayable> old = std::exchange(_playable, nullptr))
        old->SetState(PlayState::Finished);

    // If A is playing and its end action plays C during Play of B, C is finished by the loop's
    // next pass and B is installed here: the outer call wins.
    _playable = run;
    SetEnabled(true);
    ResetTime();
    run->SetState(PlayState::Playing);
    // Comparing pointers is enough: the local reference keeps this run alive, so a new run cannot
    // reuse its address.
    if (_playable != run)
        return;
    _started.Invoke();
    if (_playable != run)
        return;
    Step();
}

void SequencePlayer::Step()
{
    const std::shared_ptr<SequencePlayable> run = _playable;
    if (!run)
    {
        SetEnabled(false);
        return;
    }
    if (run->State() == PlayState::Paused)
        return;
    ++_frameInfo.updateId;
    _frameInfo.lastTime = _frameInfo.time;
    // Subtracted in double and narrowed afterwards: with a start mark of 100 and game time 100.5
    // the sequence time is 0.5, and after a last time of 0.25 deltaTime is 0.25.
    _frameInfo.time = static_cast<float>(Engine::Time::GameTimeAsDouble() - _playTime);
    _frameInfo.deltaTime = _frameInfo.time - _frameInfo.lastTime;
    _frameInfo.timeScale = Engine::Time::TimeScale();
    // A copy: a Play from inside the step resets the player's frame info under the clips.
    const FrameInfo frame = _frameInfo;
    run->ProcessFrame(frame);
    if (_playable != run || run->State() != PlayState::Finished)
        return;
    if (_loop)
    {
        // The tracks rewind their clips only on Uninitalized; going straight to Playing would skip
        // the finished ones.
        run->SetState(PlayState::Uninitalized);
        if (_playable != run)
            return;
        // The overrun is dropped: a pass that ends at 2.03 seconds restarts from 0, not 0.03. Its
        // first step comes with the next update.
        ResetTime();
        run->SetState(PlayState::Playing);
        return;
    }
    // Cleared and disabled before the hooks, so that a listener which plays again does not have
    // its new run removed or its component switched off.
    _playable.reset();
    SetEnabled(false);
    _finished.Invoke();
    _closed.Invoke();
}

void SequencePlayer::Pause()
{
    const std::shared_ptr<SequencePlayable> run = _playable;
    if (!run || (run->State() != PlayState::Playing && run->State() != PlayState::Paused))
    {
        Log().Error(this, "Sequence not running.");
        return;
    }
    run->SetState(PlayState::Paused);
    if (_playable != run || run->State() != PlayState::Paused)
        return;
    SetEnabled(false);
    _paused.Invoke();
}

void SequencePlayer::UnPause()
{
    // Happens even when there is nothing to resume; with no run, the next Step disables the
    // component again.
    SetEnabled(true);
    const std::shared_ptr<SequencePlayable> run = _playable;
    if (!run || run->State() != PlayState::Paused)
    {
        Log().Error(this, "Sequence not running or not paused.");
        return;
    }
    // With the last step at sequence time 3 and a resume at game time 20, the mark becomes 17, so
    // the sequence goes on from 3. Time between that step and the pause is dropped too.
    _playTime = Engine::Time::GameTimeAsDouble() - static_cast<double>(_frameInfo.time);
    run->SetState(PlayState::Playing);
    if (_playable != run || run->State() != PlayState::Playing)
        return;
    _unPaused.Invoke();
}

void SequencePlayer::Stop()
{
    const std::shared_ptr<SequencePlayable> run = std::exchange(_playable, nullptr);
    if (!run)
        return;
    // Must precede the state change: an end action may call Play, which enables the component for
    // its own run.
    SetEnabled(false);
    run->SetState(PlayState::Finished);
    _stopped.Invoke();
    _closed.Invoke();
}

void SequencePlayer::ResetTime()
{
    _playTime = Engine::Time::GameTimeAsDouble();
    _frameInfo = FrameInfo{};
}

} // namespace Tarn::Corvale::Sequencer
