/*
 * Checks a lock that several objects can hold at once, counted per token. Pushing the first token
 * locks and popping the last one releases, and just these two changes call the virtual hooks.
 * RecordingLock writes each hook call into a shared CallLog, which the tests compare after a push
 * or pop. Errors go through the notify system, so the fixture resets that before and after.
 */
#include "core/LockManager.h"

#include "core/NotifyManager.h"
#include "support/CallLog.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarn::Core::LockManager;
using Tarn::Core::LockReleasedArguments;
using Tarn::Core::LockStartedArguments;

namespace
{
class RecordingLock : public LockManager<RecordingLock>
{
public:
    explicit RecordingLock(Testing::CallLog& calls) : calls_(calls) {}

protected:
    // The state is read inside the hook, so the entry also shows that IsLocked has already changed
    // when the hook runs. The hook for release does the same.
    void OnLockStarted(const LockStartedArguments& arguments) override
    {
        calls_.Add("started " + arguments.Token->Name() + (IsLocked() ? " locked" : " unlocked"));
    }
    void OnLockReleased(const LockReleasedArguments& arguments) override
    {
        calls_.Add("released " + arguments.Token->Name() + (IsLocked() ? " locked" : " unlocked"));
    }

private:
    // A reference owned by the fixture. There, calls is declared before lock, so it is built first
    // and destroyed last.
    Testing::CallLog& calls_;
};

class LockManagerTest : public ::testing::Test
{
protected:
    LockManagerTest()
    {
        Tarn::Core::NotifyManager::ResetForTests();
        a.SetName("A");
        b.SetName("B");
    }
    ~LockManagerTest() override { Tarn::Core::NotifyManager::ResetForTests(); }

    Testing::LogCapture log;
    Testing::CallLog calls;
    RecordingLock lock{calls};
    Engine::Object a;
    Engine::Object b;
};
} // namespace

TEST_F(LockManagerTest, PushAndPopTable)
{
    struct Step
    {
        bool push;
        Engine::Object* token;
        bool lockedAfter;
        std::vector<std::string> notifications;
    };
    // A is counted to 2 by the first two pushes, so one pop leaves it at 1. B then joins, and
    // popping A leaves B holding the lock. The release is reported when B goes, and it names B,
    // the last token to leave.
    const std::vector<Step> steps = {
        {true, &a, true, {"started A locked"}},
        {true, &a, true, {}},
        {false, &a, true, {}}, // A pushed twice, popped once: still held
        {true, &b, true, {}},
        {false, &a, true, {}},
        {false, &b, false, {"released B unlocked"}},
        {true, &b, true, {"started B locked"}},
        {false, &b, false, {"released B unlocked"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << (step.push ? " push " : " pop ") << step.token->Name());
        if (step.push)
            lock.PushLock(step.token);
        else
            lock.PopLock(step.token);
        EXPECT_EQ(step.lockedAfter, lock.IsLocked());
        // Take must also empty the log: the steps with no expected notifications would otherwise
        // see the earlier entries.
        EXPECT_EQ(step.notifications, calls.Take());
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LockManagerTest, PoppingWithoutAPushLogsAndChangesNothing)
{
    // A holds the lock while B, which never pushed, is popped. An error is logged with B as its
    // context, no hook is called and the lock stays held.
    lock.PushLock(&a);
    calls.Clear();
    lock.PopLock(&b);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(calls.Entries().empty());
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(std::vector<std::string>{"[Core]: 'B (HostkitEngine.Object)' attempted to pop the input lock without "
                                       "pushing first!"},
              log.Errors());
    EXPECT_EQ(&b, log.Lines()[0].Context);

    // One pop is enough to release, so the failed pop of B did not touch the count of A.
    lock.PopLock(&a);
    EXPECT_FALSE(lock.IsLocked());
}

TEST_F(LockManagerTest, UnsetTokensThrow)
{
    try
    {
        lock.PushLock(nullptr);
        FAIL() << "push must throw";
    }
    catch (const Engine::ArgumentNullException& error)
    {
        // Both calls name the same parameter, but their messages differ in the capital of "Not",
        // so each is compared with its own text.
        EXPECT_EQ("token", error.ParamName());
        EXPECT_EQ("Must Not be an null value!", error.Message());
    }
    try
    {
        lock.PopLock(nullptr);
        FAIL() << "pop must throw";
    }
    catch (const Engine::ArgumentNullException& error)
    {
        EXPECT_EQ("token", error.ParamName());
        EXPECT_EQ("Must not be an null value!", error.Message());
    }
    EXPECT_FALSE(lock.IsLocked());
}

// Decrement returns whether the count is at zero afterwards. At zero it stays there and still
// returns true; from 2 it gives false at 1 and true at 0.
TEST(ReferenceCountTest, NeverGoesBelowZero)
{
    Tarn::Core::ReferenceCount count;
    EXPECT_TRUE(count.Decrement());
    EXPECT_EQ(0, count.Count());
    count.Increment();
    count.Increment();
    EXPECT_EQ("RefCount=2", count.ToString());
    EXPECT_FALSE(count.Decrement());
    EXPECT_TRUE(count.Decrement());
    EXPECT_EQ(0, count.Count());
}
