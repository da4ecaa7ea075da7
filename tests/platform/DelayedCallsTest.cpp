/*
 * Checks when calls requested by method name fire, in which order, and what cancels or ends them.
 * AddCaller sets up a component whose methods log their names, and each test then requests calls
 * and moves game time forward with Step. Ping also stores its frame number and game time and runs
 * an optional hook, which lets tests act from inside a firing call. Pending calls are examined
 * both per component and through the world's total.
 */
#include "support/Recorder.h"
#include "support/SceneFixture.h"

#include "platform/world/DelayedCalls.h"
#include "platform/world/Reflect.h"
#include "platform/world/Routine.h"

#include <stdexcept>

using Testing::CallLog;
using Testing::Recorder;
using Strings = std::vector<std::string>;

namespace
{

class Caller : public Engine::Component
{
    TARN_OBJECT(Caller, Engine::Component, "Testing.DelayedCaller")

public:
    // The named methods that log use this pointer without a check, so it has to be set before the
    // first call fires. AddCaller does that.
    CallLog* Calls = nullptr;
    std::vector<std::int64_t> PingFrames;
    std::vector<double> PingTimes;
    std::function<void(Caller&)> OnPing;

    // Frame and time are stored before the hook runs, so a hook that requests or cancels calls
    // cannot affect the entry for the current one.
    void Ping()
    {
        PingFrames.push_back(Engine::Time::FrameCount());
        PingTimes.push_back(Engine::Time::GameTimeAsDouble());
        Calls->Add("Ping");
        if (OnPing)
            OnPing(*this);
    }
    void Pong() { Calls->Add("Pong"); }
    void Pang() { Calls->Add("Pang"); }
    void Boom() { throw std::runtime_error("boom"); }
    // Takes an argument on purpose: it is registered under its name, yet a delayed call has
    // nothing to pass to it.
    void Take(int) {}

    // Runs without end, logging once and then suspending until the next frame, so its log entry
    // marks the point at which routines run within a frame.
    Engine::Routine Tick()
    {
        for (;;)
        {
            Calls->Add("routine");
            co_await Engine::NextFrame();
        }
    }
};

// Delayed calls are requested by these names, so a method left out here would be reported as
// unknown when invoked.
TARN_DEFINE_TYPE(Caller)
{
    type.Method("Ping", &Caller::Ping);
    type.Method("Pong", &Caller::Pong);
    type.Method("Pang", &Caller::Pang);
    type.Method("Boom", &Caller::Boom);
    type.Method("Take", &Caller::Take);
}

class DelayedCallsTest : public Testing::SceneFixture
{
protected:
    // The recorder's log pointer is static and shared by its instances. TearDown clears it so that
    // it does not outlive the log of this fixture.
    void SetUp() override { Recorder::Calls = &calls; }
    void TearDown() override { Recorder::Calls = nullptr; }

    // A scene object with a Recorder and a Caller; one frame has run and the log is empty.
    Caller& AddCaller(const std::string& name = "A")
    {
        auto& object = Create(name);
        object.AddComponent<Recorder>();
        auto& caller = object.AddComponent<Caller>();
        caller.Calls = &calls;
        // Running one frame first gets the start-up callbacks out of the way, and clearing the log
        // then leaves just what the test itself causes.
        Step();
        calls.Clear();
        return caller;
    }
};

TEST_F(DelayedCallsTest, CallFiresInTheFirstFrameWhoseGameTimeReachesItsDueTime)
{
    struct Case
    {
        double delay;
        double timeScale;
        double frameSeconds;
    };
    // With a delay of 0.25 and frames of 0.1 s, game time passes 0.1 and 0.2 before the third
    // frame reaches 0.3 and fires the call. A negative delay counts as 0.
    const Case cases[] = {{0, 1, 1.0 / 60}, {0.5, 1, 1.0 / 60}, {0.25, 1, 0.1}, {1, 0.5, 0.37}, {-2, 1, 0.1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.delay << " s, scale " << c.timeScale << ", frames of " << c.frameSeconds);
        Caller& caller = AddCaller();
        world.SetTimeScale(c.timeScale);
        // Read after the time scale is set and before the request, so it is the same starting
        // point that the call counts from.
        const double due = world.Clock().gameTime + std::max(0.0, c.delay);
        const std::int64_t requestFrame = world.Clock().frameCount;
        caller.Invoke("Ping", c.delay);
        EXPECT_TRUE(caller.IsInvoking("Ping"));
        double before = world.Clock().gameTime;
        // The cap of 100 frames turns a call that does not fire into a failed assertion below
        // instead of an endless loop.
        for (int i = 0; i < 100 && caller.PingFrames.empty(); ++i)
        {
            // After the loop this holds the game time of the frame before the call fired, which
            // must still have been short of the due time.
            before = world.Clock().gameTime;
            Step(1, c.frameSeconds);
        }
        ASSERT_EQ(caller.PingFrames.size(), 1u);
        EXPECT_GE(world.Clock().gameTime, due);
        // A call cannot fire before the frame after its request. With a delay of 0 the due time is
        // already reached at the request, so the lateness check applies from the second frame on.
        if (caller.PingFrames[0] > requestFrame + 1)
        {
            EXPECT_LT(before, due) << "fired a frame late";
        }
        EXPECT_FALSE(caller.IsInvoking("Ping"));
        Step(5, c.frameSeconds);
        EXPECT_EQ(caller.PingFrames.size(), 1u) << "a single call fires once";
        // Each case starts with a new caller and a time scale of 1, so no pending call or scale
        // leaks into the next case.
        Engine::DestroyImmediate(caller.GetSceneObject());
        world.SetTimeScale(1);
    }
}

TEST_F(DelayedCallsTest, PausedGameTimeHoldsCalls)
{
    Caller& caller = AddCaller();
    world.SetTimeScale(0);
    caller.Invoke("Ping", 0.1);
    // A hundred frames pass, but at scale 0 game time stands still and the due time is not
    // reached.
    Step(100);
    EXPECT_TRUE(caller.PingFrames.empty());
    world.SetTimeScale(1);
    Step(10);
    EXPECT_EQ(caller.PingFrames.size(), 1u);
}

TEST_F(DelayedCallsTest, CallsFireAfterTheRoutinesInDueOrderThenRequestOrder)
{
    Caller& caller = AddCaller();
    caller.StartRoutine(caller.Tick());
    // Requested first but due last, which separates due order from request order. The two calls at
    // 0.2 share a due time and fall back on request order.
    caller.Invoke("Pang", 0.3);
    caller.Invoke("Ping", 0.2);
    caller.Invoke("Pong", 0.2);
    calls.Clear();
    // One long frame makes all three calls due together, so their order is decided within a single
    // frame.
    Step(1, 0.5);
    EXPECT_EQ(calls.Take(), (Strings{"A.OnUpdate", "routine", "Ping", "Pong", "Pang", "A.OnLateUpdate"}));
}

TEST_F(DelayedCallsTest, CallRequestedWhileCallsFireWaitsForTheNextFrame)
{
    Caller& caller = AddCaller();
    caller.OnPing = [](Caller& self)
    {
        self.OnPing = nullptr;
        self.Invoke("Ping", 0);
    };
    caller.Invoke("Ping", 0);
    Step(3);
    // AddCaller used frame 1. The first Ping fires in frame 2 and requests another with delay 0,
    // which waits for frame 3 although it is already due. The hook is cleared by then, so frame 4
    // adds nothing.
    EXPECT_EQ(caller.PingFrames, (std::vector<std::int64_t>{2, 3}));
}

TEST_F(DelayedCallsTest, RepeatingCallKeepsItsScheduleUntilCancelled)
{
    Caller& caller = AddCaller();
    const double t0 = world.Clock().gameTime;
    caller.InvokeRepeating("Ping", 0.1, 0.25);
    Step(20, 0.05);
    // Due times are 0.1, 0.35, 0.6 and 0.85 s after the start. Twenty frames of 0.05 s cover 1 s,
    // and the fifth, at 1.1, lies beyond.
    ASSERT_EQ(caller.PingTimes.size(), 4u);
    for (std::size_t k = 0; k < caller.PingTimes.size(); ++k)
    {
        SCOPED_TRACE(k);
        // Due times are computed from the start and not from the previous firing, so lateness that
        // adds up over repeats would be caught.
        const double due = t0 + 0.1 + 0.25 * static_cast<double>(k);
        EXPECT_GE(caller.PingTimes[k], due);
        // Subtracting one frame gives the time of the frame before, which must not have reached
        // the due time. The small margin absorbs rounding.
        EXPECT_LT(caller.PingTimes[k] - 0.05, due + 1e-9) << "fired a frame late";
    }

    // A repeating call is pending while it runs, so it can cancel itself from inside.
    caller.OnPing = [](Caller& self)
    {
        EXPECT_TRUE(self.IsInvoking("Ping"));
        self.CancelInvoke("Ping");
    };
    Step(10, 0.05);
    // The fifth call, due at 1.1 s, falls in these ten frames and cancels the repeat from inside.
    EXPECT_EQ(caller.PingFrames.size(), 5u);
    Step(20, 0.05);
    EXPECT_EQ(caller.PingFrames.size(), 5u);
    EXPECT_FALSE(caller.IsInvoking("Ping"));

    caller.OnPing = nullptr;
    caller.InvokeRepeating("Ping", 0, 0);
    Step(10);
    EXPECT_EQ(caller.PingFrames.size(), 6u) << "a rate of 0 fires once";
}

TEST_F(DelayedCallsTest, CancelByNameOrAll)
{
    Caller& caller = AddCaller();
    caller.Invoke("Ping", 0.1);
    caller.InvokeRepeating("Pong", 0.1, 0.1);
    caller.Invoke("Pang", 0.1);
    // Cancelling one name leaves the calls under other names on the same component untouched, even
    // with the same due time.
    caller.CancelInvoke("Pong");
    EXPECT_TRUE(caller.IsInvoking("Ping"));
    EXPECT_FALSE(caller.IsInvoking("Pong"));
    Step(10);
    EXPECT_EQ(calls.Count("Ping"), 1);
    EXPECT_EQ(calls.Count("Pong"), 0);
    EXPECT_EQ(calls.Count("Pang"), 1);

    caller.Invoke("Ping", 0.1);
    caller.InvokeRepeating("Pong", 0, 0.1);
    caller.CancelInvoke();
    EXPECT_FALSE(caller.IsInvoking("Ping"));
    EXPECT_FALSE(caller.IsInvoking("Pong"));
    Step(10);
    // Still 1 from the first half of the test, so the cancelled Ping did not fire.
    EXPECT_EQ(calls.Count("Ping"), 1);
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);
}

TEST_F(DelayedCallsTest, CallsFireWhileDisabledOrInactiveAndEndWithTheComponent)
{
    Caller& disabled = AddCaller("Disabled");
    Caller& inactive = AddCaller("Inactive");
    Caller& destroyed = AddCaller("Destroyed");
    for (Caller* caller : {&disabled, &inactive, &destroyed})
        caller->InvokeRepeating("Ping", 0, 0.1);
    disabled.SetEnabled(false);
    inactive.GetSceneObject().SetActive(false);
    // The destroy is deferred, unlike DestroyImmediate, so this component can still take part in
    // the coming frame.
    Engine::Destroy(destroyed);
    Step(30);
    EXPECT_GE(disabled.PingFrames.size(), 4u);
    EXPECT_GE(inactive.PingFrames.size(), 4u);
    // The destroyed one fired in the frame its destroy took effect, and never again.
    EXPECT_EQ(calls.Count("Ping"), static_cast<int>(disabled.PingFrames.size() + inactive.PingFrames.size()) + 1);
    // The repeats of the disabled and the inactive caller remain, while the destroyed component's
    // entry has gone from the world's list.
    EXPECT_EQ(world.Invokes().PendingCount(), 2u);
}

TEST_F(DelayedCallsTest, UnknownMethodIsReportedAndNothingIsScheduled)
{
    Caller& caller = AddCaller();
    log.Clear();
    caller.Invoke("Missing", 0.1);
    // Take is registered, but its parameter makes it unusable here, and it is reported in the same
    // words as a missing name.
    caller.InvokeRepeating("Take", 0.1, 1);
    EXPECT_EQ(log.Errors(),
              (Strings{"The method 'Missing' of 'Testing.DelayedCaller' could not be invoked: no method of that name "
                       "without arguments is registered.",
                       "The method 'Take' of 'Testing.DelayedCaller' could not be invoked: no method of that name "
                       "without arguments is registered."}));
    EXPECT_EQ(log.Lines()[0].Context, &caller);
    EXPECT_FALSE(caller.IsInvoking("Missing"));
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);
}

TEST_F(DelayedCallsTest, ExceptionFromACallIsLoggedAndARepeatingCallGoesOn)
{
    Caller& caller = AddCaller();
    log.Clear();
    caller.InvokeRepeating("Boom", 0, 1.0 / 60);
    caller.Invoke("Ping", 0);
    Step(3);
    // Boom repeats at the length of one frame and throws in each of the three, so an exception
    // does not end the repeat.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
    EXPECT_EQ(log.Lines()[0].Context, &caller);
    // Ping was requested after Boom and is due in the same frame, so it runs after the first
    // exception.
    EXPECT_EQ(caller.PingFrames.size(), 1u);
    EXPECT_TRUE(caller.IsInvoking("Boom"));
}

} // namespace
