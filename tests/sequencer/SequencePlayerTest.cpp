/*
 * Pins down the order in which a player changes its clips' states, calls its hooks and enables or
 * disables itself. Probes, actions and the six recorded hooks write into one call log, so the
 * expected lists show how clip and player events interleave. Play already performs a first step at
 * time 0, and later steps come from the world's clock. The second half calls the player back from
 * inside its own step, end states and hooks, where a new run must survive the end of the old one.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "sequencer/WaitNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace SequencerTests;
using Tarn::Corvale::Sequencer::Data::WaitNode;
using Strings = std::vector<std::string>;

namespace
{

// Frames of 1/16 s: every sequence time below is exact in binary.

class SequencePlayerTest : public SequencerFixture
{
protected:
    // The hooks are recorded before a test adds its own listeners, so a hook's name is logged
    // ahead of what those listeners cause.
    SequencePlayerTest() : player(MakePlayer()) { RecordHooks(player); }

    // A sequence with one track holding one probe.
    SequenceGraph& OneProbe(std::string name, float start, float duration, ProbeNode** probe = nullptr)
    {
        SequenceGraph& graph = NewSequence(std::move(name));
        ProbeNode& made = AddProbe(AddTrack(graph), "P", start, duration);
        if (probe != nullptr)
            *probe = &made;
        return graph;
    }

    SequencePlayer& player;
};

TEST_F(SequencePlayerTest, ASequenceOverAtTimeZeroFinishesInsidePlay)
{
    // A graph without tracks has nothing to wait for, so the whole run fits into the call to Play.
    SequenceGraph& empty = NewSequence("Empty");
    player.Play(&empty);
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
    EXPECT_FALSE(player.Enabled());

    // Looping, the run resets and restarts on every step, and no hook is invoked for that.
    player.Play(&empty, true);
    Step(3, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"Started"}));
    EXPECT_EQ(player.State(), PlayState::Playing);
    EXPECT_TRUE(player.Enabled());
}

TEST_F(SequencePlayerTest, AClipPlaysThroughItsWindowFrameByFrame)
{
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0.125f, 0.125f, &probe);
    // Frames are logged on request because most tests care about state changes alone.
    probe->logFrames = true;

    player.Play(&graph);
    EXPECT_EQ(calls.Take(), (Strings{"P Playing", "Started"})) << "the first step at time 0 is before the clip";
    // The step made inside Play counts as update 1.
    EXPECT_EQ(player.LastFrame().updateId, 1);
    // The four steps reach 0.0625, 0.125, 0.1875 and 0.25. The first lies before the clip, and the
    // end time itself still gets a frame before the clip finishes.
    Step(4, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(),
              (Strings{"P frame 0.125", "P frame 0.1875", "P frame 0.25", "P Finished", "Finished", "Closed"}));
    EXPECT_FALSE(player.Enabled());
    EXPECT_FLOAT_EQ(player.LastFrame().deltaTime, 0.0625f);
}

TEST_F(SequencePlayerTest, ALoopResetsTheSameClipsWithoutHooks)
{
    SequenceGraph& graph = OneProbe("Seq", 0, 0.125f);
    player.Play(&graph, true);
    // Drops the events of Play itself, so what follows belongs to the loop.
    calls.Clear();
    Step(2, Testing::SequencerFrame); // time 0.125: the clip ends, the run resets at once
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "P Uninitalized", "P Playing"}));
    // The reset performs a step at time 0 within the same frame, so a pass of 0.125 s takes
    // exactly two frames.
    EXPECT_EQ(player.LastFrame().time, 0.0f);
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(player.LastFrame().time, 0.0625f) << "the next pass continues from time near 0";
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "P Uninitalized", "P Playing"}));
}

TEST_F(SequencePlayerTest, PauseSkipsThePausedInterval)
{
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0, 100, &probe);
    player.Pause();
    player.UnPause();
    // Neither call invokes a hook on an idle player; each just logs its own error.
    EXPECT_EQ(log.Errors(),
              (Strings{PlayerLine("Sequence not running."), PlayerLine("Sequence not running or not paused.")}));
    log.Clear();

    player.Play(&graph);
    Step(51, Testing::SequencerFrame); // time 3.1875
    calls.Clear();
    player.Pause();
    // Pausing twice invokes the hook again, but the clip changes state once.
    player.Pause();
    EXPECT_EQ(calls.Take(), (Strings{"P Paused", "Paused", "Paused"}));
    EXPECT_FALSE(player.Enabled());
    Step(160, Testing::SequencerFrame); // ten seconds
    EXPECT_EQ(player.LastFrame().time, 3.1875f);

    player.UnPause();
    EXPECT_EQ(calls.Take(), (Strings{"P Playing", "UnPaused"}));
    Step(1, Testing::SequencerFrame);
    // The clock has moved on by ten seconds meanwhile. The run resumes at 3.1875 + 0.0625 = 3.25,
    // not at 13.25.
    EXPECT_EQ(player.LastFrame().time, 3.25f);
    player.UnPause();
    EXPECT_EQ(log.Errors(), (Strings{PlayerLine("Sequence not running or not paused.")}));
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(SequencePlayerTest, PlayWithoutASequenceLeavesTheRunAlone)
{
    SequenceGraph& graph = OneProbe("Seq", 0, 1);
    player.Play(&graph);
    calls.Clear();
    player.Play(nullptr);
    EXPECT_EQ(log.Errors(), (Strings{PlayerLine("Sequence not specified.")}));
    EXPECT_TRUE(calls.Entries().empty());
    // The player no longer holds a valid sequence, yet the run begun earlier goes on playing.
    EXPECT_FALSE(player.Valid());
    EXPECT_EQ(player.State(), PlayState::Playing);
}

TEST_F(SequencePlayerTest, EndingARunAppliesPendingEndStates)
{
    struct Case
    {
        const char* name;
        bool stop;
        Strings expected;
    };
    for (const Case& ending : {Case{"Play again", false, {"Act action", "Started"}},
                               Case{"Stop", true, {"Act action", "Stopped", "Closed"}}})
    {
        SCOPED_TRACE(ending.name);
        SequenceGraph& graph = NewSequence();
        // The action is due at 5 s and the run ends at 0.25 s, so it can come only from applying
        // end states early.
        AddAction(AddTrack(graph), "Act", 5);
        player.Play(&graph);
        Step(4, Testing::SequencerFrame);
        calls.Clear();
        if (ending.stop)
            player.Stop();
        else
            player.Play();
        // Replacing a run invokes neither Stopped nor Closed, whereas Stop invokes both.
        EXPECT_EQ(calls.Take(), ending.expected);
        EXPECT_EQ(player.State(), ending.stop ? PlayState::Uninitalized : PlayState::Playing);
        EXPECT_EQ(player.Enabled(), !ending.stop);
        // Ends the replayed run of the first case; its pending action is logged again and cleared
        // below. In the second case the player is already idle.
        player.Stop();
        calls.Clear();
    }
    player.Stop();
    EXPECT_TRUE(calls.Entries().empty()) << "stopping an idle player does nothing";
}

TEST_F(SequencePlayerTest, AFinishedListenerThatPlaysAgainStartsTheNewRunBeforeClosed)
{
    SequenceGraph& empty = NewSequence("Empty");
    SequenceGraph& next = OneProbe("Next", 0, 1);
    // Runs in the middle of ending the first run. The outer call then still invokes Closed, and by
    // that time the state belongs to the new run.
    const auto token = player.Finished().AddListener([&] { player.Play(&next); });
    player.Closed().AddListener([&] { calls.Add("Closed sees " + Engine::EnumName(player.State())); });
    player.Play(&empty);
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "P Playing", "Started", "Closed", "Closed sees Playing"}));
    // The listener refers to a local of this test and would play Next again after each finish, so
    // it is taken off here.
    player.Finished().RemoveListener(token);
    EXPECT_TRUE(player.Enabled());
}

TEST_F(SequencePlayerTest, AClipPastItsEndIsFinishedByItsTrackWithAWarning)
{
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0.3f, 0.05f, &probe);
    probe->finishesItself = false;
    player.Play(&graph);
    calls.Clear();
    // The frames fall at 0.25 and 0.5, so the window from 0.3 to 0.35 is jumped over entirely.
    Step(2, 0.25);
    EXPECT_EQ(log.Warnings(),
              (Strings{PlayableLine("Time 0.5 StartTime 0.3 EndTime 0.35 but clip is not marked finished. "
                                    "Manually setting to Finished.")}));
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "Finished", "Closed"}));
}

TEST_F(SequencePlayerTest, AClipThatFailsIsReportedOnceAndFinished)
{
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0.125f, 1, &probe);
    // Thrown at 0.125 s, the clip's first processed frame. Finishing the clip ends the run
    // normally, with Finished and not Stopped, and the remaining steps report nothing more.
    probe->onFrame = [](const FrameInfo&) { throw std::runtime_error("target is gone"); };
    player.Play(&graph);
    Step(4, Testing::SequencerFrame);
    EXPECT_EQ(log.Errors(), (Strings{PlayableLine(Engine::Format(
                                "Clip Track:{0} threw an Exception while playing and was finished", probe->NodeID))}));
    EXPECT_EQ(calls.Take(), (Strings{"P Playing", "Started", "P Finished", "Finished", "Closed"}));
}

// Calls back into the player from inside its own frame step and end states.
TEST_F(SequencePlayerTest, StopFromAClipDuringTheStepEndsTheRunOnce)
{
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0.125f, 1, &probe);
    // The step in progress must notice that its run is gone: going on would invoke Finished as
    // well, or end the run a second time.
    probe->onFrame = [&](const FrameInfo&) { player.Stop(); };
    player.Play(&graph);
    calls.Clear();
    Step(3, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "Stopped", "Closed"}));
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
    EXPECT_FALSE(player.Enabled());
}

TEST_F(SequencePlayerTest, PlayFromAClipDuringTheStepReplacesTheRun)
{
    SequenceGraph& empty = NewSequence("Empty");
    ProbeNode* probe = nullptr;
    SequenceGraph& graph = OneProbe("Seq", 0.125f, 1, &probe);
    // The empty sequence starts and finishes inside the clip's frame. The interrupted step must
    // then add no hooks of its own for the run it was working on.
    probe->onFrame = [&](const FrameInfo&) { player.Play(&empty); };
    player.Play(&graph);
    calls.Clear();
    Step(3, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "Started", "Finished", "Closed"}));
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
    EXPECT_EQ(player.Sequence(), &empty);
}

TEST_F(SequencePlayerTest, AnEndActionThatPlaysAgainKeepsTheNewRun)
{
    SequenceGraph& next = OneProbe("Next", 0, 0.125f);
    SequenceGraph& graph = NewSequence("Seq");
    // Stop applies this pending action first, so the new run exists before Stop has completed.
    AddAction(AddTrack(graph), "Act", 5).action = [&] { player.Play(&next); };
    player.Play(&graph);
    calls.Clear();
    player.Stop();
    EXPECT_EQ(calls.Take(), (Strings{"Act action", "P Playing", "Started", "Stopped", "Closed"}));
    EXPECT_EQ(player.Sequence(), &next);
    // Stop must not disable the player after the action, or Next would get no more steps and stay
    // unfinished.
    EXPECT_TRUE(player.Enabled());
    Step(2, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"P Finished", "Finished", "Closed"})) << "the new run is not orphaned";
}

TEST_F(SequencePlayerTest, ASequenceThatPlaysItselfAtOnceIsBounded)
{
    SequenceGraph& graph = NewSequence("Again");
    // The action is due at time 0, inside Play, and so each Play would nest another one without
    // end. At the limit one error is logged, and the hooks for the end are invoked once, not once
    // per level.
    AddAction(AddTrack(graph), "Act", 0).action = [&] { player.Play(); };
    player.Play(&graph);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(calls.Count("Act action"), SequencePlayer::PlayNestingLimit);
    EXPECT_EQ(calls.Count("Finished"), 1);
    EXPECT_EQ(calls.Count("Closed"), 1);
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
}

// Looped for an hour at 90 frames a second, every pass of relative clips ends at its authored length
// (0.6 s: not a binary fraction, so a clock kept in single precision would be off by a few 1e-4 s).
TEST_F(SequencePlayerTest, LongLoopsDoNotDrift)
{
    SequenceGraph& graph = NewSequence("Loop");
    Tarn::Plotweaver::VignetteData::VignetteNode* previous = &AddTrack(graph);
    for (const char* name : {"W1", "W2", "W3"})
    {
        auto& wait = Link<WaitNode>(*previous, name);
        wait.SetStartTimeUse(TimeUse::RelativeToPrevious);
        wait.SetDuration(0.2f);
        previous = &wait;
    }
    ProbeNode& end = AddProbe(*previous, "End", 0, 0, TimeUse::RelativeToPrevious);
    end.calls = nullptr;
    int passes = 0;
    float worst = 0;
    // Measures the time at the moment the last clip finishes, before the loop resets the time to
    // 0.
    end.onState = [&](PlayState state)
    {
        if (state != PlayState::Finished)
            return;
        ++passes;
        worst = std::max(worst, std::abs(player.LastFrame().time - 0.6f));
    };
    player.Play(&graph, true);
    // At this rate 0.6 s is 54 frames, so 324000 frames hold 6000 passes. If rounding delayed the
    // end by one frame, a pass would take 55 frames, giving about 5890 passes and an error near
    // 0.011 s.
    Step(90 * 3600, 1.0 / 90.0);
    EXPECT_GE(passes, 5999);
    EXPECT_LE(worst, 1e-6f);
}

} // namespace
