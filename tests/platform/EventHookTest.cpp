/*
 * Checks events, whose runtime listeners are added and removed by token, and hooks, which also run
 * authored listeners that name a method on a target object. Tests build targets and log-writing
 * callbacks that share one call log, invoke, and compare the log with the expected order. The
 * cases cover changes made while an invocation is running, exceptions, authored listeners that
 * cannot be called, argument passing, copying and allocation. Warnings about skipped listeners are
 * read from a captured log.
 */
#include "support/AllocationCounter.h"
#include "support/CallLog.h"
#include "support/LogCapture.h"

#include "platform/core/EventHook.h"
#include "platform/world/Reflect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Engine::Event;
using Engine::EventHook;
using Engine::ListenerToken;
using Engine::PersistedListener;
using Engine::Ref;
using Strings = std::vector<std::string>;

namespace
{

// The target of authored listeners: an engine object with methods registered by name.
class Target : public Engine::Object
{
    TARN_OBJECT(Target, Engine::Object, "Testing.HookTarget")

public:
    // Set by MakeTarget. The methods that log use it without a check, so a target made any other
    // way needs it before its first call.
    Testing::CallLog* Calls = nullptr;

    void First() { Calls->Add(Name() + ".First"); }
    void Second() { Calls->Add(Name() + ".Second"); }
    void SetFlag(bool value) { Calls->Add(Name() + ".SetFlag " + (value ? "true" : "false")); }
    void SetCount(int value) { Calls->Add(Name() + ".SetCount " + std::to_string(value)); }
    void SetLevel(float value) { Calls->Add(Name() + ".SetLevel " + std::to_string(value)); }
    void SetText(std::string value) { Calls->Add(Name() + ".SetText " + value); }
    // Accepts null and logs it as none, which lets a test see an empty reference arriving as a
    // null pointer.
    void SetOther(Target* other) { Calls->Add(Name() + ".SetOther " + (other ? other->Name() : "none")); }
    // Just counts, with no log entry, because building strings for the log would allocate and
    // upset the allocation test.
    void Count() { ++Counted; }
    int Counted = 0;
};

// Authored listeners find their method by these names, and the parameter type of each method
// decides which arguments it accepts.
TARN_DEFINE_TYPE(Target)
{
    type.Method("First", &Target::First);
    type.Method("Second", &Target::Second);
    type.Method("SetFlag", &Target::SetFlag);
    type.Method("SetCount", &Target::SetCount);
    type.Method("SetLevel", &Target::SetLevel);
    type.Method("SetText", &Target::SetText);
    type.Method("SetOther", &Target::SetOther);
    type.Method("Count", &Target::Count);
}

class EventHookTest : public ::testing::Test
{
protected:
    // The caller owns the target and has to keep it for as long as a listener should reach it. The
    // target's log pointer leads to this fixture's log.
    std::unique_ptr<Target> MakeTarget(const std::string& name)
    {
        auto target = std::make_unique<Target>();
        target->SetName(name);
        target->Calls = &calls;
        return target;
    }
    // The text is copied into the callback, but the log is reached through the fixture, so the
    // callback must not be run after the test has ended.
    std::function<void()> Logs(const std::string& text)
    {
        return [this, text] { calls.Add(text); };
    }

    Testing::LogCapture log;
    Testing::CallLog calls;
};

TEST_F(EventHookTest, PersistedListenersRunFirstInAuthoredOrderThenRuntimeOnesInTheOrderAdded)
{
    auto a = MakeTarget("A");
    auto b = MakeTarget("B");
    EventHook<> hook;
    hook.AddListener(Logs("runtime 1"));
    // Authored and runtime listeners are added in turn, and B before A, so the expected order
    // cannot come from the sequence of additions or from the names.
    hook.PersistedListeners().push_back({Ref<Engine::Object>(b.get()), "Second", {}, false});
    hook.AddListener(Logs("runtime 2"));
    hook.PersistedListeners().push_back({Ref<Engine::Object>(a.get()), "First", {}, false});
    hook.Invoke();
    EXPECT_EQ(calls.Take(), (Strings{"B.Second", "A.First", "runtime 1", "runtime 2"}));
    // Four listeners ran, but the count covers the two runtime ones.
    EXPECT_EQ(hook.ListenerCount(), 2);

    hook.RemoveAllListeners();
    EXPECT_FALSE(hook.HasListeners());
    hook.Invoke();
    EXPECT_EQ(calls.Take(), (Strings{"B.Second", "A.First"})) << "the authored listeners stay";
}

TEST_F(EventHookTest, ListenerRemovedDuringAnInvocationIsSkippedAndOneAddedWaitsForTheNext)
{
    Event<> event;
    // The callbacks below capture these tokens by reference. They are filled in after the
    // listeners are added and before the first Invoke, when the callbacks read them.
    ListenerToken second;
    ListenerToken self;
    event.AddListener(
        [&]
        {
            calls.Add("first");
            event.RemoveListener(second);
            event.AddListener(Logs("added"));
        });
    second = event.AddListener(Logs("second"));
    self = event.AddListener(
        [&]
        {
            calls.Add("self");
            event.RemoveListener(self);
        });

    event.Invoke();
    // The first callback removes the second before its turn, so it is skipped within the same
    // invocation. The one added meanwhile has to wait.
    EXPECT_EQ(calls.Take(), (Strings{"first", "self"}));
    // Left are the first callback and the added one. The second and the one that removed itself
    // are gone.
    EXPECT_EQ(event.ListenerCount(), 2);
    event.Invoke();
    // Removing the second again has no effect. The first callback adds another copy, which waits
    // as before, so one added entry is logged while the count rises to 3.
    EXPECT_EQ(calls.Take(), (Strings{"first", "added"}));
    EXPECT_EQ(event.ListenerCount(), 3);
}

TEST_F(EventHookTest, ReentrantInvocationsEachSeeTheirOwnSnapshot)
{
    Event<int> event;
    ListenerToken last;
    event.AddListener(
        [&](int depth)
        {
            calls.Add("outer listener at " + std::to_string(depth));
            // Acting at depth 0 alone stops the nested Invoke from starting another and recursing
            // without end.
            if (depth == 0)
            {
                // Added ahead of the nested Invoke, so the nested call includes it while the outer
                // call, already under way, does not.
                event.AddListener([&](int d) { calls.Add("added at " + std::to_string(d)); });
                event.Invoke(1);
            }
        });
    event.AddListener(
        [&](int depth)
        {
            calls.Add("remover at " + std::to_string(depth));
            // Runs in the nested invocation first and takes the last listener out before either
            // invocation reaches it. The second removal, at depth 0, finds nothing to do.
            event.RemoveListener(last);
        });
    last = event.AddListener([&](int depth) { calls.Add("last at " + std::to_string(depth)); });

    event.Invoke(0);
    // The nested invocation saw the listener added just before it; the outer one did not. The last
    // listener, removed inside the nested invocation, is skipped by both.
    EXPECT_EQ(calls.Take(),
              (Strings{"outer listener at 0", "outer listener at 1", "remover at 1", "added at 1", "remover at 0"}));
    // The outer listener, the remover and the one added at depth 0 remain.
    EXPECT_EQ(event.ListenerCount(), 3);
}

TEST_F(EventHookTest, TokensAreUniqueAndOnlyRemoveTheirOwnListener)
{
    Event<> one;
    Event<> two;
    const ListenerToken a = one.AddListener(Logs("a"));
    const ListenerToken b = two.AddListener(Logs("b"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.IsSet());
    EXPECT_FALSE(ListenerToken().IsSet());
    // An empty callback is refused when it is added, not when the event is invoked.
    EXPECT_THROW(one.AddListener(nullptr), Engine::ArgumentNullException);

    // A token from another event and a default token are both ignored, and the count stays at 1.
    one.RemoveListener(b);
    one.RemoveListener(ListenerToken());
    EXPECT_EQ(one.ListenerCount(), 1);
    one.RemoveListener(a);
    // Removing with a token that is already used up does nothing, so callers need not track
    // whether they have removed it.
    one.RemoveListener(a);
    EXPECT_FALSE(one.HasListeners());
    one.Invoke();
    two.Invoke();
    EXPECT_EQ(calls.Take(), (Strings{"b"}));
}

TEST_F(EventHookTest, ExceptionFromAListenerReachesTheInvokerAndLeavesTheEventUsable)
{
    Event<> event;
    ListenerToken removed;
    event.AddListener(
        [&]
        {
            // The removal happens in the middle of an invocation that then ends by exception, so
            // it tests that the list is still tidied up on that path.
            event.RemoveListener(removed);
            throw std::runtime_error("listener failed");
        });
    removed = event.AddListener(Logs("removed"));
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // The removed listener no longer counts, although the invocation did not run to its end.
    EXPECT_EQ(event.ListenerCount(), 1);

    event.AddListener(Logs("after"));
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // The first listener throws again before the later one is reached, so an exception stops the
    // remaining runtime listeners and nothing is logged.
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(EventHookTest, BrokenPersistedListenerIsSkippedWithAWarningAndTheOthersStillRun)
{
    auto target = MakeTarget("Panel");
    auto gone = MakeTarget("Gone");
    // The reference is taken while the target is alive. After the destroy the warning can still
    // give the name Gone.
    Ref<Engine::Object> goneRef(gone.get());
    Engine::DestroyImmediate(*gone);

    struct Case
    {
        const char* name;
        PersistedListener listener;
        std::string warning;
    };
    // Each authored listener lists its target, method name, fixed argument and whether it is
    // dynamic, meaning that it takes the hook's own argument. The kinds must match exactly: an int
    // is not converted for a method that takes a float.
    const Case cases[] = {
        {"no target", {{}, "First", {}, false}, "Listener 'First' skipped: it has no target."},
        {"destroyed target",
         {goneRef, "First", {}, false},
         "Listener 'First' skipped: its target 'Gone' is not present."},
        {"unknown method",
         {Ref<Engine::Object>(target.get()), "Missing", {}, false},
         "Listener 'Missing' skipped: the target 'Panel' ('Testing.HookTarget') has no such method."},
        {"argument of another kind",
         {Ref<Engine::Object>(target.get()), "SetLevel", 3, false},
         "Listener 'SetLevel' skipped: the method of 'Panel' takes a float, the listener passes an int."},
        {"argument for a method without one",
         {Ref<Engine::Object>(target.get()), "First", true, false},
         "Listener 'First' skipped: the method of 'Panel' takes no argument, the listener passes a bool."},
        {"dynamic on a hook without argument",
         {Ref<Engine::Object>(target.get()), "First", {}, true},
         "Listener 'First' skipped: the hook has no argument to pass to 'Panel'."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventHook<> hook;
        hook.PersistedListeners().push_back(c.listener);
        // Placed after the broken listener, so it runs only if the skip lets the authored list
        // continue.
        hook.PersistedListeners().push_back({Ref<Engine::Object>(target.get()), "Second", {}, false});
        hook.AddListener(Logs("runtime"));
        // Drops the previous row's warning, since each row expects exactly one.
        log.Clear();
        hook.Invoke();
        EXPECT_EQ(log.Warnings(), (Strings{c.warning}));
        EXPECT_EQ(calls.Take(), (Strings{"Panel.Second", "runtime"}));
    }
}

TEST_F(EventHookTest, StaticListenersPassTheirArgumentAndDynamicOnesTheHooksArgument)
{
    auto target = MakeTarget("T");
    auto other = MakeTarget("Other");
    Ref<Engine::Object> ref(target.get());

    EventHook<int> counts;
    // Dynamic, so it receives the 42 given to Invoke. The next listener calls the same method with
    // its fixed 7.
    counts.PersistedListeners().push_back({ref, "SetCount", {}, true});
    counts.PersistedListeners().push_back({ref, "SetCount", 7, false});
    // A fixed argument need not match the hook's type: this hook carries an int, but the method
    // gets a string.
    counts.PersistedListeners().push_back({ref, "SetText", std::string("fixed"), false});
    counts.Invoke(42);
    EXPECT_EQ(calls.Take(), (Strings{"T.SetCount 42", "T.SetCount 7", "T.SetText fixed"}));

    EventHook<bool> flags;
    flags.PersistedListeners().push_back({ref, "SetFlag", {}, true});
    flags.Invoke(true);
    EventHook<float> levels;
    levels.PersistedListeners().push_back({ref, "SetLevel", {}, true});
    levels.Invoke(0.5f);
    // The hook passes a constant reference while the method takes the string by value, and the two
    // still count as the same kind.
    EventHook<const std::string&> texts;
    texts.PersistedListeners().push_back({ref, "SetText", {}, true});
    texts.Invoke("hello");
    EventHook<Target*> pointers;
    pointers.PersistedListeners().push_back({ref, "SetOther", {}, true});
    pointers.Invoke(other.get());
    // A reference wrapper reaches a method that takes a raw pointer, just as the pointer hook
    // above does.
    EventHook<Ref<Target>> refs;
    refs.PersistedListeners().push_back({ref, "SetOther", {}, true});
    refs.Invoke(Ref<Target>(other.get()));
    // An empty reference is passed on as null and logged as none. It is a valid argument, so the
    // listener is not skipped.
    refs.Invoke(Ref<Target>());
    // The float text is built with the same call that the target uses, so the number of decimals
    // cannot differ.
    EXPECT_EQ(calls.Take(), (Strings{"T.SetFlag true", "T.SetLevel " + std::to_string(0.5f), "T.SetText hello",
                                     "T.SetOther Other", "T.SetOther Other", "T.SetOther none"}));

    // A dynamic listener whose method takes another kind is skipped like a static one.
    EventHook<int> mismatched;
    mismatched.PersistedListeners().push_back({ref, "SetFlag", {}, true});
    log.Clear();
    mismatched.Invoke(1);
    EXPECT_EQ(log.Warnings(),
              (Strings{"Listener 'SetFlag' skipped: the method of 'T' takes a bool, the listener passes an int."}));
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(EventHookTest, InvokingAnUnchangedHookAllocatesNothing)
{
    auto target = MakeTarget("T");
    EventHook<int> hook;
    hook.PersistedListeners().push_back({Ref<Engine::Object>(target.get()), "Count", {}, false});
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        hook.AddListener([&sum](int value) { sum += value; });
    // One invocation before counting lets any first-time work, such as looking up the method,
    // happen outside the measured part.
    hook.Invoke(1);

    const auto before = Testing::AllocationCount();
    for (int i = 0; i < 100; ++i)
        hook.Invoke(1);
    EXPECT_EQ(Testing::AllocationCount(), before);
    // Four listeners each add 1 in 101 invocations, the first one included: 4 * 101 = 404.
    EXPECT_EQ(sum, 404);
    EXPECT_EQ(target->Counted, 101);
}

TEST_F(EventHookTest, CopyKeepsTheListenersThatAreNotRemoved)
{
    auto target = MakeTarget("T");
    EventHook<> hook;
    hook.PersistedListeners().push_back({Ref<Engine::Object>(target.get()), "First", {}, false});
    const ListenerToken removed = hook.AddListener(Logs("removed"));
    const ListenerToken kept = hook.AddListener(Logs("kept"));
    hook.RemoveListener(removed);

    // The copy is taken after the removal, so the removed listener does not come back in it.
    EventHook<> copy = hook;
    copy.Invoke();
    EXPECT_EQ(calls.Take(), (Strings{"T.First", "kept"}));
    // The token from the original also identifies the copied listener, but the removal affects the
    // copy alone.
    copy.RemoveListener(kept);
    hook.Invoke();
    EXPECT_EQ(calls.Take(), (Strings{"T.First", "kept"})) << "the copy's listeners are its own";

    EventHook<> moved = std::move(copy);
    EXPECT_FALSE(copy.HasListeners()); // a moved-from hook is empty
    // The authored listener moves along with the hook. The runtime one had already been removed
    // from the copy.
    EXPECT_EQ(moved.PersistedListeners().size(), 1u);
}

} // namespace
