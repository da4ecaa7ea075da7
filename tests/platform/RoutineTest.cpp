/*
 * Exercises coroutine routines owned by scene components: when they start and resume, what they
 * can wait for, and what ends them. A Runner component supplies small routine bodies that write to
 * a shared call log, while a Recorder on the same object writes its lifecycle steps to that log,
 * so one list of strings shows how both interleave within a frame. AddRunner runs a frame and
 * empties the log, after which a test starts routines, advances frames with Step and compares the
 * entries. Guard objects inside the bodies reveal when a coroutine frame is destroyed.
 */
#include "support/AllocationCounter.h"
#include "support/Recorder.h"
#include "support/SceneFixture.h"

#include "platform/core/EventHook.h"
#include "platform/world/Reflect.h"
#include "platform/world/Routine.h"

#include <stdexcept>

using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Testing::CallLog;
using Testing::Recorder;
using Strings = std::vector<std::string>;

namespace
{

// Logs when the routine's frame is destroyed, so a test can see that a stopped routine's locals went.
struct Guard
{
    // Must outlive the coroutine frame that holds the guard, because the destructor still writes
    // to it.
    CallLog* Calls;
    std::string Text;
    ~Guard() { Calls->Add(Text); }
};

// Test component whose members are the routine bodies. Results leave it through the call log, the
// Asks counter and the Progress event, where a test hooks in code that has to run in the middle of
// a routine's step.
class Runner : public Engine::Component
{
    TARN_OBJECT(Runner, Engine::Component, "Testing.RoutineRunner")

public:
    CallLog* Calls = nullptr;
    // Holds whichever routine a test treats as current; the listeners read and replace it while a
    // routine is in the middle of a step.
    RoutineHandle Slot;
    Engine::Event<> Progress;
    bool Ready = false;
    // Counts predicate calls, which shows how often a condition wait is evaluated.
    int Asks = 0;
    // Where OnDestroy puts the handle of a routine it tries to start, when set.
    RoutineHandle* StartWhenDestroyed = nullptr;

    // Logs "<label><i>" in each of `steps` steps, one a frame, and "<label>.end" when its frame goes.
    Routine Ticker(std::string label, int steps)
    {
        // Constructed when the body first runs, so a routine that is refused before its first step
        // logs no end entry.
        Guard guard{Calls, label + ".end"};
        for (int i = 0; i < steps; ++i)
        {
            Calls->Add(label + std::to_string(i));
            // The last step also waits, so leaving the loop takes one more resume: with 2 steps,
            // entry 0 comes at the start, entry 1 a frame later and the end entry a frame after
            // that.
            co_await NextFrame();
        }
    }

    // Raises Progress every frame and logs whether its own slot still runs afterwards.
    Routine Raiser()
    {
        Guard guard{Calls, "raiser.end"};
        for (;;)
        {
            Calls->Add("raise");
            // Listeners run inside this call, so whatever they log or start lands between the two
            // entries around it. The loop has no exit of its own; the routine goes on until it is
            // stopped from outside.
            Progress.Invoke();
            Calls->Add("after raise");
            co_await NextFrame();
        }
    }

    // Step 0 is the part that runs inside StartRoutine, so Thrower(0) throws there and Thrower(2)
    // throws in the second frame after the start. The exception unwinds the body, which destroys
    // the guard and logs its entry.
    Routine Thrower(int throwingStep)
    {
        Guard guard{Calls, "thrower.end"};
        for (int i = 0;; ++i)
        {
            if (i == throwingStep)
                throw std::runtime_error("broken step");
            co_await NextFrame();
        }
    }

    Routine WaitUntilReady()
    {
        // The predicate reads the component through the captured pointer each time it is asked, so
        // a change to Ready made between two asks is seen by the next one.
        co_await Engine::Until(
            [this]
            {
                ++Asks;
                return Ready;
            });
        Calls->Add("ready");
    }

    Routine WaitWhileReady()
    {
        co_await Engine::While(
            [this]
            {
                ++Asks;
                return Ready;
            });
        Calls->Add("not ready");
    }

    Routine WaitOnBrokenPredicate()
    {
        // The exception leaves the predicate rather than the routine's own statements, yet it has
        // to end the routine in the same way; the line after it is reached only if the failure is
        // swallowed.
        co_await Engine::Until([]() -> bool { throw std::runtime_error("broken predicate"); });
        Calls->Add("never");
    }

    // The handle is taken by value, so the coroutine frame keeps its own copy across the wait and
    // callers may pass a temporary.
    Routine WaitFor(RoutineHandle other)
    {
        co_await other;
        Calls->Add("other ended");
    }

protected:
    void OnDestroy() override
    {
        // Starts a routine while the component is already being destroyed and stores the resulting
        // handle outside the component, where the test can still inspect it afterwards.
        if (StartWhenDestroyed != nullptr)
            *StartWhenDestroyed = StartRoutine(Ticker("late", 3));
    }
};

TARN_DEFINE_TYPE(Runner) {}

// Writes the number of the frame in which the wait ended. The target is held by reference across
// the wait, so it must outlive the routine; callers set it to 0 beforehand and read 0 as not
// resumed yet.
Routine WaitThenMark(bool realTime, double seconds, std::int64_t& resumedIn)
{
    if (realTime)
        co_await Engine::RealSeconds(seconds);
    else
        co_await Engine::Seconds(seconds);
    resumedIn = Engine::Time::FrameCount();
}

// Points the recorders at this fixture's log for the length of one test. The pointer is static, so
// TearDown clears it before the log it refers to goes away.
class RoutineTest : public Testing::SceneFixture
{
protected:
    void SetUp() override { Recorder::Calls = &calls; }
    void TearDown() override { Recorder::Calls = nullptr; }

    // A scene object with a Recorder (lifecycle steps into `calls`) and a Runner; one frame has run
    // and the log is empty.
    Runner& AddRunner(const std::string& name, Engine::Transform* parent = nullptr)
    {
        auto& object = Create(name, parent);
        object.AddComponent<Recorder>();
        auto& runner = object.AddComponent<Runner>();
        // Set before the first frame and before any routine starts, since the bodies and their
        // guards write through this pointer without checking it.
        runner.Calls = &calls;
        // Lets the creation and enabling steps happen now, so that they do not turn up in a test's
        // expected entries. The clear that follows also drops entries of runners added earlier.
        Step();
        calls.Clear();
        return runner;
    }

    Engine::RoutineScheduler& Routines() { return world.Routines(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsAfterTheUpdatesOfLaterFrames)
{
    Runner& runner = AddRunner("A");
    runner.GetComponent<Recorder>()->When("OnUpdate",
                                          [&runner](Recorder& self)
                                          {
                                              // Removes the hook on its first call, so just one
                                              // update starts a ticker.
                                              self.When("OnUpdate", nullptr);
                                              runner.Slot = runner.StartRoutine(runner.Ticker("tick", 2));
                                          });

    Step();
    // The start happens inside OnUpdate, so the first entry follows that update directly; later
    // entries hold the same place because routines resume between the updates and the late
    // updates.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "tick0", "A.OnLateUpdate"}));
    EXPECT_TRUE(runner.Slot.IsRunning());
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "tick1", "A.OnLateUpdate"}));
    // In this frame the ticker resumes only to leave its loop, so the end entry appears instead of
    // a third tick.
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "tick.end", "A.OnLateUpdate"}));

    // The finished handle stays valid and says so.
    EXPECT_TRUE(runner.Slot.IsSet());
    EXPECT_FALSE(runner.Slot.IsRunning());
    EXPECT_EQ(Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, RoutineThatEndsInItsFirstStepGivesAHandleThatIsNotRunning)
{
    Runner& runner = AddRunner("A");
    // With zero steps the body never waits and is finished before StartRoutine returns.
    RoutineHandle handle = runner.StartRoutine(runner.Ticker("none", 0));
    EXPECT_EQ(calls.Take(), (Strings{"none.end"}));
    EXPECT_TRUE(handle.IsSet());
    EXPECT_FALSE(handle.IsRunning());

    RoutineHandle copy = handle;
    EXPECT_EQ(copy, handle);
    // Both routines have already ended, yet their handles differ: a handle identifies one
    // particular start, not a state.
    EXPECT_NE(copy, runner.StartRoutine(runner.Ticker("other", 0)));
    copy.Reset();
    EXPECT_FALSE(copy.IsSet());
    EXPECT_EQ(copy, RoutineHandle());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndOneStartedDuringTheRoutinePhaseWaitsForTheNextFrame)
{
    Runner& runner = AddRunner("A");
    runner.StartRoutine(runner.Raiser());
    runner.StartRoutine(runner.Ticker("b", 3));
    bool started = false;
    // Added after the raiser's first step, so that first raise, made inside StartRoutine, reaches
    // no listener.
    runner.Progress.AddListener(
        [&]
        {
            // std::exchange returns the old value while setting the flag, so only the first raise
            // starts the new ticker.
            if (!std::exchange(started, true))
                runner.StartRoutine(runner.Ticker("c", 3));
        });
    calls.Clear();

    // The new ticker runs its first step inside the raise but is not resumed again in this phase,
    // although it now stands last in the start order. From the next frame on it follows the other
    // two.
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "raise", "c0", "after raise", "b1", "A.OnLateUpdate"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "raise", "after raise", "b2", "c1", "A.OnLateUpdate"}));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "raise", "after raise", "b.end", "c2", "A.OnLateUpdate"}));
}

// One timed wait: which clock it follows, how long it lasts, and how the frames advance. Game time
// moves by the frame length times the scale, real time by the frame length alone.
struct TimedCase
{
    bool realTime;
    double seconds;
    double timeScale;
    double frameSeconds;
};

TEST_F(RoutineTest, TimedWaitsResumeInTheFirstLaterFrameWhoseClockReachesTheDueTime)
{
    // With a wait of 0.3 s, scale 2 and frames of 0.07 s, game time advances 0.14 s a frame: 0.28
    // after two frames is too early, 0.42 after three is due. Waits of zero and below cover a due
    // time that has already been reached at the start, and scale 0 covers a real-time wait while
    // game time stands still.
    const TimedCase cases[] = {
        {false, 0.5, 1, 1.0 / 60}, {false, 0.25, 1, 0.1},   {false, 1, 0.5, 0.37},
        {false, 0.3, 2, 0.07},     {false, 0, 1, 1.0 / 60}, {false, -1, 1, 0.1},
        {true, 0.5, 0, 1.0 / 60},  {true, 0.3, 0.25, 0.1},  {true, 0.2, 3, 0.05},
    };
    for (const TimedCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.realTime ? "real " : "game ") << c.seconds << " s, scale " << c.timeScale
                                        << ", frames of " << c.frameSeconds << " s");
        world.SetTimeScale(c.timeScale);
        Step(1, c.frameSeconds);
        Runner& runner = AddRunner("Waiter");
        const auto& clock = world.Clock();
        auto now = [&] { return c.realTime ? clock.unscaledTime : clock.gameTime; };
        // Taken before the routine starts and from the same clock the wait follows, so it is the
        // time the wait should count from.
        const double due = now() + c.seconds;
        const std::int64_t startFrame = clock.frameCount;
        std::int64_t resumedIn = 0;
        runner.StartRoutine(WaitThenMark(c.realTime, c.seconds, resumedIn));

        double before = now();
        // The limit of 500 frames turns a wait that never ends into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 500 && resumedIn == 0; ++i)
        {
            // Keeps the clock reading from before the step, so that after the loop it holds the
            // time one frame before the resume.
            before = now();
            Step(1, c.frameSeconds);
        }
        ASSERT_NE(resumedIn, 0);
        // Holds for zero and negative waits too: even an overdue wait does not continue in the
        // frame that began it.
        EXPECT_GT(resumedIn, startFrame);
        EXPECT_GE(now(), due);
        // A resume in the very next frame cannot be late, and for waits of zero or less the
        // earlier reading is already at or past the due time, so the check applies only from the
        // second frame on.
        if (resumedIn > startFrame + 1)
        {
            EXPECT_LT(before, due) << "resumed a frame late";
        }
        DestroyImmediate(runner.GetSceneObject());
    }
}

TEST_F(RoutineTest, PausedGameTimeHoldsGameTimeWaitsOnly)
{
    Runner& runner = AddRunner("A");
    std::int64_t gameResumed = 0;
    std::int64_t realResumed = 0;
    world.SetTimeScale(0);
    runner.StartRoutine(WaitThenMark(false, 0.1, gameResumed));
    runner.StartRoutine(WaitThenMark(true, 0.1, realResumed));
    // Game time does not move during these frames, so only the real-time wait can come due.
    Step(120);
    EXPECT_EQ(gameResumed, 0);
    EXPECT_NE(realResumed, 0);

    world.SetTimeScale(1);
    // Five frames of 1/60 s make about 0.083 s, short of 0.1, and seven make about 0.117. Six
    // would land on the due time itself, where rounding decides, so that count is not tested.
    Step(5, 1.0 / 60);
    EXPECT_EQ(gameResumed, 0);
    Step(2, 1.0 / 60);
    EXPECT_NE(gameResumed, 0);
}

TEST_F(RoutineTest, ConditionWaitsAreAskedOncePerFrameAfterTheUpdates)
{
    Runner& runner = AddRunner("A");
    auto* recorder = runner.GetComponent<Recorder>();
    runner.StartRoutine(runner.WaitUntilReady());
    EXPECT_EQ(runner.Asks, 0) << "a wait always lasts into a later frame";
    Step(3);
    EXPECT_EQ(runner.Asks, 3);
    // The update comes before the routines within a frame, so the flag set here is seen by the ask
    // of the same frame.
    recorder->When("OnUpdate", [&runner](Recorder&) { runner.Ready = true; });
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "ready", "A.OnLateUpdate"}));
    EXPECT_EQ(runner.Asks, 4);

    runner.Asks = 0;
    // Ready is still true, and the hook from above sets it again on each update, so this wait
    // holds until that hook is replaced.
    runner.StartRoutine(runner.WaitWhileReady());
    Step(2);
    EXPECT_EQ(runner.Asks, 2);
    recorder->When("OnUpdate", [&runner](Recorder&) { runner.Ready = false; });
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "not ready", "A.OnLateUpdate"}));
}

TEST_F(RoutineTest, AwaitingAHandleResumesOnceThatRoutineEnded)
{
    Runner& runner = AddRunner("A");
    RoutineHandle ticker = runner.StartRoutine(runner.Ticker("t", 2));
    // Started after the ticker, so it also comes after it when routines resume; in the frame where
    // the ticker ends, the waiter is asked later and continues at once.
    runner.StartRoutine(runner.WaitFor(ticker));
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "t1", "A.OnLateUpdate"}));
    // Later in start order than the ticker, the waiter sees it end in the same phase.
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "t.end", "other ended", "A.OnLateUpdate"}));

    // An empty handle has nothing to wait for, but the wait still lasts until the next frame.
    runner.StartRoutine(runner.WaitFor(RoutineHandle()));
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "other ended", "A.OnLateUpdate"}));
}

TEST_F(RoutineTest, StoppedFromAHookItRaisedTheRoutineFinishesItsStepAndItsSlotCanBeRestarted)
{
    Runner& runner = AddRunner("A");
    runner.Slot = runner.StartRoutine(runner.Raiser());
    calls.Clear();
    // The usual pattern: a listener halts the routine that raised it and starts another in its slot.
    runner.Progress.AddListener(
        [&]
        {
            RoutineHandle old = runner.Slot;
            // The routine being stopped is the one running this listener. Its handle reads as
            // stopped immediately, while its coroutine frame has to survive until the current step
            // is over, because the code after the raise still executes in it.
            runner.StopRoutine(old);
            calls.Add(old.IsRunning() ? "old running" : "old stopped");
            runner.Slot = runner.StartRoutine(runner.Ticker("next", 2));
        });

    Step();
    EXPECT_EQ(calls.Take(),
              (Strings{"A.OnUpdate", "raise", "old stopped", "next0", "after raise", "raiser.end", "A.OnLateUpdate"}));
    EXPECT_TRUE(runner.Slot.IsRunning());
    // The old raiser is gone, so nothing raises the event again and the replacement is left alone.
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "next1", "A.OnLateUpdate"}));
}

TEST_F(RoutineTest, StoppingAnotherRoutineDestroysItsFrameAtOnce)
{
    Runner& runner = AddRunner("A");
    Runner& stranger = AddRunner("B");
    runner.StartRoutine(runner.Raiser());
    RoutineHandle later = runner.StartRoutine(runner.Ticker("later", 5));
    runner.Progress.AddListener(
        [&]
        {
            stranger.StopRoutine(later); // not the stranger's routine: left alone
            calls.Add(later.IsRunning() ? "still running" : "stopped");
            // This routine is suspended rather than running, so its frame can go at once: its end
            // entry appears before the raiser's own step is finished.
            runner.StopRoutine(later);
        });
    calls.Clear();

    Step();
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "B.OnUpdate", "raise", "still running", "later.end", "after raise",
                                     "A.OnLateUpdate", "B.OnLateUpdate"}));
    EXPECT_FALSE(later.IsRunning());
    // Only the raiser is left.
    EXPECT_EQ(Routines().RunningCount(), 1);
}

// Runs the same sequence for each way of switching off or removing the owner, then tries to bring
// the owner back. The ticker is long enough never to finish by itself, so an end entry means that
// it was stopped.
TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyedButNotWhenTheComponentIsDisabled)
{
    struct Case
    {
        const char* name;
        std::function<void(Runner&, Engine::SceneObject& parent)> act;
        bool stops;
    };
    const Case cases[] = {
        {"disable the component", [](Runner& r, Engine::SceneObject&) { r.SetEnabled(false); }, false},
        {"deactivate its object", [](Runner& r, Engine::SceneObject&) { r.GetSceneObject().SetActive(false); }, true},
        {"deactivate the parent", [](Runner&, Engine::SceneObject& parent) { parent.SetActive(false); }, true},
        {"destroy its object", [](Runner& r, Engine::SceneObject&) { Engine::Destroy(r.GetSceneObject()); }, true},
        {"destroy the component now", [](Runner& r, Engine::SceneObject&) { Engine::DestroyImmediate(r); }, true},
        {"destroy the parent now", [](Runner&, Engine::SceneObject& parent) { Engine::DestroyImmediate(parent); },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& parentObject = Create("Parent");
        // These references test false once their object is destroyed, whereas the plain C++
        // references must not be used after that. Some cases destroy the parent, others only the
        // child or its component.
        Engine::Ref<Engine::SceneObject> parent(parentObject);
        Runner& runner = AddRunner("Child", &parentObject.GetTransform());
        Engine::Ref<Runner> child(runner);
        RoutineHandle handle = runner.StartRoutine(runner.Ticker("t", 100));
        Step();
        c.act(runner, parentObject);
        Step();
        EXPECT_EQ(handle.IsRunning(), !c.stops);
        EXPECT_EQ(calls.Count("t.end"), c.stops ? 1 : 0);

        // Coming back does not bring a stopped routine back.
        if (parent)
            parent->SetActive(true);
        if (child)
            child->GetSceneObject().SetActive(true);
        Step();
        // Entry 0 comes from the start and each of the three frames adds one, so entry 3 is
        // reached only by a routine that ran through all of them.
        EXPECT_EQ(calls.Contains("t3"), !c.stops);
        if (parent)
            Engine::DestroyImmediate(*parent);
        // Destroying the parent ends a ticker that is still running, and its end entry must not
        // count for the next case.
        calls.Clear();
    }
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectFromInsideTheRoutineEndsItAfterThatStep)
{
    Runner& runner = AddRunner("A");
    runner.Slot = runner.StartRoutine(runner.Raiser());
    runner.Progress.AddListener([&] { runner.GetSceneObject().SetActive(false); });
    calls.Clear();
    Step();
    // Deactivation takes effect inside the raise, as the disable entry shows, but the routine
    // completes its step before its frame goes. The object is inactive by then, so there is no
    // late update.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "raise", "A.OnDisable", "after raise", "raiser.end"}));
    EXPECT_FALSE(runner.Slot.IsRunning());
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAnError)
{
    auto& parent = Create("Hidden");
    Runner& runner = AddRunner("Child", &parent.GetTransform());
    // Only the parent is switched off; the child is inactive through its hierarchy, and that is
    // enough for the refusal.
    parent.SetActive(false);
    log.Clear();

    RoutineHandle handle = runner.StartRoutine(runner.Ticker("t", 3));
    EXPECT_FALSE(handle.IsSet());
    // A refused start runs none of the body, not even the part before the first wait.
    EXPECT_FALSE(calls.Contains("t0"));
    ASSERT_EQ(log.Errors(),
              (Strings{"Routine 'Ticker' could not start because the scene object 'Child' is inactive."}));
    EXPECT_EQ(log.Lines().back().Context, &runner);
    EXPECT_EQ(Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ObjectAwaitingDestroyCanStartRoutinesUntilTheDestroyTakesEffectButNotDuringIt)
{
    Runner& runner = AddRunner("A");
    RoutineHandle late;
    runner.StartWhenDestroyed = &late;
    // Destroy only marks the object here; it is taken down at the end of the next step, after the
    // late update, so the routine started below still gets a resume.
    Engine::Destroy(runner.GetSceneObject());
    RoutineHandle early = runner.StartRoutine(runner.Ticker("early", 3));
    EXPECT_TRUE(early.IsRunning());
    log.Clear();
    calls.Clear();

    // One step covers the whole sequence: the routine ticks, the object is disabled, the routine's
    // frame goes, and OnDestroy then attempts the start that is refused.
    Step();
    EXPECT_EQ(log.Errors(),
              (Strings{"Routine 'Ticker' could not start because the scene object 'A' is being destroyed."}));
    EXPECT_FALSE(early.IsRunning());
    EXPECT_EQ(calls.Take(),
              (Strings{"A.OnUpdate", "early1", "A.OnLateUpdate", "A.OnDisable", "early.end", "A.OnDestroy"}));
    EXPECT_FALSE(late.IsSet());
    EXPECT_EQ(Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsComponent)
{
    Runner& runner = AddRunner("A");
    RoutineHandle other = runner.StartRoutine(runner.Ticker("other", 10));
    log.Clear();

    // The body throws inside StartRoutine, but the exception goes to the log instead of the
    // caller, who gets a handle that is not running.
    RoutineHandle atStart = runner.StartRoutine(runner.Thrower(0));
    EXPECT_FALSE(atStart.IsRunning());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("broken step"), std::string::npos);
    EXPECT_EQ(log.Lines()[0].Context, &runner);

    RoutineHandle later = runner.StartRoutine(runner.Thrower(2));
    Step();
    EXPECT_TRUE(later.IsRunning());
    Step();
    EXPECT_FALSE(later.IsRunning());
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(calls.Count("thrower.end"), 2);

    // Starting does not ask the predicate yet, so the failure shows up in the next frame.
    RoutineHandle waiting = runner.StartRoutine(runner.WaitOnBrokenPredicate());
    Step();
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[2].find("broken predicate"), std::string::npos);
    EXPECT_FALSE(calls.Contains("never"));
    // A neighbour on the same component is unaffected by the three failures; it has used 4 of its
    // 10 steps.
    EXPECT_TRUE(other.IsRunning());
}

TEST_F(RoutineTest, SteadyStateResumesAllocateNothing)
{
    Runner& runner = AddRunner("A");
    // The recorder builds strings for its log, and those allocations would be counted along with
    // the scheduler's.
    runner.GetSceneObject().GetComponent<Recorder>()->SetEnabled(false);
    // Endless bodies, one for each kind of wait, plus one that waits on a routine that does not
    // end. They only increment counters, so they add no allocations of their own.
    struct Bodies
    {
        static Routine Frames(int& count)
        {
            for (;;)
            {
                ++count;
                co_await NextFrame();
            }
        }
        static Routine Timed(int& count)
        {
            for (;;)
            {
                ++count;
                co_await Engine::Seconds(0.05);
                co_await Engine::RealSeconds(0.02);
            }
        }
        static Routine Polling(int& count, const bool& flag)
        {
            for (;;)
            {
                // The flag stays false, so the condition holds whenever it is asked and each wait
                // takes exactly one frame.
                co_await Engine::Until([&flag] { return !flag; });
                ++count;
            }
        }
        static Routine Joining(int& count, RoutineHandle other)
        {
            co_await other;
            ++count;
        }
    };
    int frames = 0;
    int timed = 0;
    int polled = 0;
    int joined = 0;
    const bool flag = false;
    RoutineHandle first = runner.StartRoutine(Bodies::Frames(frames));
    runner.StartRoutine(Bodies::Timed(timed));
    runner.StartRoutine(Bodies::Polling(polled, flag));
    runner.StartRoutine(Bodies::Joining(joined, first));
    // Gets the first waits of each kind under way before counting, so that only repeated resumes
    // are measured.
    Step(3);

    const auto before = Testing::AllocationCount();
    Step(30);
    EXPECT_EQ(Testing::AllocationCount(), before);
    // One count at the start plus 3 + 30 frames gives 34. The polling routine waits before it
    // first counts, so it reaches 33.
    EXPECT_EQ(frames, 34);
    EXPECT_GT(timed, 5);
    EXPECT_EQ(polled, 33);
    EXPECT_EQ(joined, 0);
}

} // namespace
