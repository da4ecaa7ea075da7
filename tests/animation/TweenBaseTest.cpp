/*
 * Checks the progress rules that a tween follows whatever it poses, using a position tween as the
 * example. Progress changes in two ways: directly through SetProgress, or through a routine that
 * Trigger or ReverseTrigger starts and each Step moves on. A routine takes its first step inside
 * the call that starts it and stays registered until it ends, is unset, or the tween is disabled
 * or deactivated. The fixture's listener counts how often Completed fires.
 */
#include "TweenFixture.h"

#include "animation/PositionTween.h"

#include <vector>

namespace TweenTests
{
namespace
{

using Tarn::Corvale::Animation::PositionTween;

// A position tween from the origin to (10, 0, 0) in local space: its x reads ten times the weight.
class TweenBaseTest : public TweenFixture
{
protected:
    // The listener is added once and counts for the whole test, so tests that check one phase set
    // the counter back to 0 first.
    TweenBaseTest() : tween(AddTween<PositionTween>("Door"))
    {
        tween.SetCurve(Linear());
        tween.SetEndPosition({10.0f, 0.0f, 0.0f});
        tween.SetSpace(Engine::Space::Self);
        tween.Completed().AddListener([this] { ++completions; });
    }

    float X() const { return tween.GetTransform().LocalPosition().x; }

    // Refers to a component of a scene object, so it must not be used once that object has been
    // destroyed.
    PositionTween& tween;
    int completions = 0;
};

// Completed fires when the progress goes from below 1 to exactly 1. Falling from 1.5 to 1, passing
// over 1 or staying at 1 does not count.
TEST_F(TweenBaseTest, CompletedFiresOncePerRiseToOne)
{
    struct Case
    {
        const char* name;
        std::vector<float> progress;
        int completions;
    };
    // 0.99999994f is the nearest float below 1, so going from it to 1 is the smallest rise there
    // is, and it still counts once.
    const Case cases[] = {
        {"0 to 1", {1.0f}, 1},
        {"1 twice", {1.0f, 1.0f}, 1},
        {"down and up again", {1.0f, 0.5f, 1.0f}, 2},
        {"a hair below 1, then 1", {0.99999994f, 1.0f}, 1},
        {"past 1 is not 1", {1.5f}, 0},
        {"falling to 1", {1.5f, 1.0f}, 0},
        {"rising to 0.99", {0.5f, 0.99f}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Back to 0 before the counter is cleared, so that a case does not inherit the last
        // progress of the one before it.
        tween.SetProgress(0.0f);
        completions = 0;
        for (float p : c.progress)
            tween.SetProgress(p);
        EXPECT_EQ(completions, c.completions);
        // Progress is stored as given, so 1.5 stays 1.5.
        EXPECT_EQ(tween.CurrentProgress(), c.progress.back());
    }
}

TEST_F(TweenBaseTest, CurveWeightIsClampedSoThePoseDoesNotOvershoot)
{
    // The curve gives -0.5 at 0 and 1.5 at 1. Clamping turns these into weights 0 and 1, so x
    // stays between 0 and 10.
    tween.SetCurve(Engine::AnimationCurve::Linear(0.0f, -0.5f, 1.0f, 1.5f));
    tween.SetProgress(1.0f);
    EXPECT_EQ(tween.GetTransform().LocalPosition(), Engine::Vector3(10.0f, 0.0f, 0.0f));
    tween.SetProgress(0.0f);
    EXPECT_EQ(tween.GetTransform().LocalPosition(), Engine::Vector3::Zero());
    tween.SetProgress(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-5f);
}

TEST_F(TweenBaseTest, FirstFrameAppliesTheCurrentProgressUnlessSwitchedOff)
{
    for (bool noSetOnStart : {false, true})
    {
        SCOPED_TRACE(noSetOnStart ? "no set on start" : "set on start");
        auto& other = AddTween<PositionTween>("Other");
        other.SetCurve(Linear());
        other.SetSpace(Engine::Space::Self);
        other.SetInitialPosition({1.0f, 2.0f, 3.0f});
        other.SetNoSetOnStart(noSetOnStart);
        // A pose that differs from the initial position, to tell whether the first frame wrote to
        // it.
        other.GetTransform().SetLocalPosition({7.0f, 7.0f, 7.0f});
        Step();
        ExpectNear(other.GetTransform().LocalPosition(),
                   noSetOnStart ? Engine::Vector3(7.0f, 7.0f, 7.0f) : Engine::Vector3(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(TweenBaseTest, TriggerRunsToOneAtItsRateFiresOnceAndEndsAFrameLater)
{
    // Two units per second, so the run takes half a second, or 30 frames of 1/60 second.
    tween.SetTriggeredRate(2.0f);
    Step();
    const double start = Engine::Time::GameTimeAsDouble();
    tween.Trigger();
    EXPECT_NEAR(tween.CurrentProgress(), 2.0f / 60.0f, 1e-6f) << "the first step runs inside Trigger";
    EXPECT_TRUE(tween.IsTriggerRegistered());

    float last = tween.CurrentProgress();
    // The limit of two seconds ends the loop if the tween never completes.
    while (completions == 0 && Engine::Time::GameTimeAsDouble() - start < 2.0)
    {
        Step();
        EXPECT_GT(tween.CurrentProgress(), last);
        last = tween.CurrentProgress();
    }
    EXPECT_EQ(completions, 1);
    // The first of the 30 steps ran inside Trigger, which saves a frame. The tolerance of one and
    // a half frames allows for rounding in the summed progress.
    EXPECT_NEAR(Engine::Time::GameTimeAsDouble() - start, 0.5 - 1.0 / 60.0, 1.5 / 60.0);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);

    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsTriggerRegistered()) << "the routine ends and forgets itself";
    EXPECT_EQ(tween.CurrentProgress(), 1.0f);
}

TEST_F(TweenBaseTest, SetProgressDuringATriggerIsIgnoredOnlyWhenAsked)
{
    for (bool ignore : {true, false})
    {
        SCOPED_TRACE(ignore ? "ignoring" : "not ignoring");
        // Has to come before SetProgress: in the second pass the tween still ignores SetProgress
        // while the first pass's routine is registered, so the reset to 0 would be lost.
        tween.UnsetTrigger();
        tween.SetProgress(0.0f);
        tween.SetIgnoreSetProgressAfterTrigger(ignore);
        tween.SetTriggeredRate(1.0f);
        Step();
        tween.Trigger();
        Step(5);
        // One step inside Trigger and five frames at 1/60 each, so about 0.1.
        const float running = tween.CurrentProgress();
        tween.SetProgress(0.9f);
        EXPECT_EQ(tween.CurrentProgress(), ignore ? running : 0.9f);
        Step();
        EXPECT_GT(tween.CurrentProgress(), ignore ? running : 0.9f) << "the routine carries on from there";
    }
}

TEST_F(TweenBaseTest, TriggerAtOneEndsInItsFirstStepButStaysRegisteredUntilUnset)
{
    tween.SetIgnoreSetProgressAfterTrigger(true);
    tween.SetProgress(1.0f);
    // Setting the progress to 1 has just fired Completed, and only what Trigger does is of
    // interest here.
    completions = 0;
    Step();
    // The progress is already 1, so the routine has nothing to do and there is no rise to report.
    // It ends before Trigger returns and, unlike one that ends in a later frame, stays registered.
    tween.Trigger();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsTriggerRegistered());
    Step(3);
    tween.SetProgress(0.0f);
    EXPECT_EQ(tween.CurrentProgress(), 1.0f) << "ignored while the finished routine is registered";
    tween.UnsetTrigger();
    tween.SetProgress(0.0f);
    EXPECT_EQ(tween.CurrentProgress(), 0.0f);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(TweenBaseTest, ReverseTriggerTurnsARunningTweenAroundAndReachingZeroFiresNothing)
{
    tween.SetTriggeredRate(1.0f);
    Step();
    tween.Trigger();
    // With the step inside Trigger this makes 31 steps of 1/60, or about 0.52.
    Step(30);
    const float turned = tween.CurrentProgress();
    ASSERT_GT(turned, 0.4f);
    tween.ReverseTrigger();
    EXPECT_LT(tween.CurrentProgress(), turned) << "the reverse routine's first step runs at once";

    float last = tween.CurrentProgress();
    for (int frame = 0; frame < 60 && tween.CurrentProgress() > 0.0f; ++frame)
    {
        Step();
        // If the forward routine were still running, it would cancel the fall and the progress
        // would stand still.
        EXPECT_LT(tween.CurrentProgress(), last) << "only one routine moves the tween";
        last = tween.CurrentProgress();
    }
    Step(2);
    EXPECT_EQ(tween.CurrentProgress(), 0.0f);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsTriggerRegistered());
}

TEST_F(TweenBaseTest, UnsetTriggerStopsTheRoutineWhereItIs)
{
    tween.SetTriggeredRate(1.0f);
    tween.SetIgnoreSetProgressAfterTrigger(true);
    Step();
    tween.Trigger();
    Step(10);
    tween.UnsetTrigger();
    const float stopped = tween.CurrentProgress();
    Step(10);
    EXPECT_EQ(tween.CurrentProgress(), stopped);
    EXPECT_FALSE(tween.IsTriggerRegistered());
    // The routine is no longer registered, so the ignore setting has no effect.
    tween.SetProgress(0.25f);
    EXPECT_EQ(tween.CurrentProgress(), 0.25f);
}

// A Completed listener that turns the tween around inside Trigger's first step must leave only the
// reverse routine running, not two routines fighting over the progress.
TEST_F(TweenBaseTest, ListenerThatReversesDuringTheFirstStepLeavesOneRoutine)
{
    tween.Completed().AddListener([this] { tween.ReverseTrigger(); });
    // A step is 6/60 = 0.1, so from 0.95 the first step reaches 1 and fires Completed while
    // Trigger is still running.
    tween.SetTriggeredRate(6.0f);
    tween.SetProgress(0.95f);
    Step();
    tween.Trigger();
    EXPECT_EQ(completions, 1);
    // Far more frames than the ten or so needed to get from 1 to 0, so a leftover forward routine
    // would have time to show.
    Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween.CurrentProgress(), 0.0f);
    EXPECT_FALSE(tween.IsTriggerRegistered());
}

// The engine keeps routines of a disabled component; a disabled tween stops its routine and forgets
// it, so SetProgress is not ignored for a routine that no longer runs.
TEST_F(TweenBaseTest, DisablingStopsAndForgetsTheTriggeredRoutine)
{
    tween.SetTriggeredRate(1.0f);
    tween.SetIgnoreSetProgressAfterTrigger(true);
    Step();
    tween.Trigger();
    Step(5);
    tween.SetEnabled(false);
    const float stopped = tween.CurrentProgress();
    Step(5);
    EXPECT_EQ(tween.CurrentProgress(), stopped);
    EXPECT_FALSE(tween.IsTriggerRegistered());
    tween.SetEnabled(true);
    // Accepted although ignoring is on, which shows that enabling the tween did not bring the old
    // routine back.
    tween.SetProgress(0.5f);
    EXPECT_EQ(tween.CurrentProgress(), 0.5f);
}

TEST_F(TweenBaseTest, DeactivatingOrDestroyingATriggeredTweenIsQuiet)
{
    tween.SetTriggeredRate(1.0f);
    Step();
    tween.Trigger();
    Step(2);
    tween.GetSceneObject().SetActive(false);
    EXPECT_FALSE(tween.IsTriggerRegistered());
    tween.GetSceneObject().SetActive(true);
    tween.Trigger();
    // Destroys the object while its new routine is running. The frames that follow give that
    // routine a chance to log an error if it were still alive.
    Engine::Destroy(tween.GetSceneObject());
    Step(3);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TweenBaseTest, ATriggerOnAnInactiveObjectIsRefusedWithoutRegistering)
{
    tween.GetSceneObject().SetActive(false);
    tween.Trigger();
    EXPECT_FALSE(tween.IsTriggerRegistered());
    EXPECT_EQ(tween.CurrentProgress(), 0.0f);
    // Drops whatever the refusal logged, as the messages are not part of this check.
    log.Clear();
}

} // namespace
} // namespace TweenTests
