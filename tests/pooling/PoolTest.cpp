/*
 * Exercises a single pool directly: filling it, handing out and taking back, its behaviour at the
 * maximum, and its handling of instances destroyed from outside. An instance is either in the
 * spawned list or in the pooled list, and the tests read both lists and their counts after each
 * action. A destroy takes effect only when the world steps, so whether a test steps before it
 * touches the pool again decides which path it covers. Corrections and dropped instances are
 * recognised by their logged warnings.
 */
#include "pooling/PoolFixture.h"

#include "support/AllocationCounter.h"

#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <random>

using namespace Tarn::Pooling;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

namespace PoolTests
{

class PoolTest : public PoolFixture
{
};

TEST_F(PoolTest, SetUpParksItsInitialInstancesFarAwayAndInactive)
{
    // The second argument is the initial size, so three instances exist before the first spawn.
    Pool& pool = MakePool("Plain", PoolInitData(true, 3, true, GrowthMode::FreeInstantiate, 0));
    EXPECT_EQ(pool.GetSceneObject().Name(), "Plain(Pool)");
    ASSERT_EQ(pool.CountPooled(), 3);
    EXPECT_TRUE(pool.Spawned().empty());
    for (SceneObject* parked : pool.Pooled())
    {
        EXPECT_EQ(parked->Name(), "Plain");
        EXPECT_FALSE(parked->ActiveSelf());
        EXPECT_EQ(parked->GetTransform().Parent(), &pool.GetTransform());
        // Parked instances are moved far from the origin as well as switched off.
        EXPECT_EQ(parked->GetTransform().Position().x, -10000.0f);
    }
}

TEST_F(PoolTest, LastParkedIsFirstOutAndRecyclingTwiceIsRefused)
{
    Pool& pool = MakePool("Plain", PoolInitData());
    SceneObject& parent = Create("Parent");
    SceneObject* first = pool.Spawn(Vector3{1, 2, 3}, Quaternion{}, &parent);
    // The first instance is still out, so the pool has to make another one.
    SceneObject* second = pool.Spawn(Vector3{}, Quaternion{});
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(first->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_TRUE(pool.Recycle(first));
    // The instance is already parked. Accepting it again would list it twice and let two later
    // spawns share it.
    EXPECT_FALSE(pool.Recycle(first));
    EXPECT_FALSE(pool.Recycle(&parent));
    // A second pool of the same template refuses the instance too: belonging to a pool depends on
    // the instance, not on its template.
    EXPECT_FALSE(MakePool("Plain", PoolInitData()).Recycle(second));
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion{}), first);
    EXPECT_TRUE(first->ActiveSelf());
}

// One row of the growth table: the mode, and what the third spawn must give when two instances are
// already out. At most one of the two flags is set; with both false the third spawn is a new
// instance. The instance count is taken after that spawn.
struct GrowthCase
{
    GrowthMode mode;
    bool thirdIsNull;
    bool thirdIsFirst;
    int instances;
};

class PoolGrowthTest : public PoolFixture, public ::testing::WithParamInterface<GrowthCase>
{
};

TEST_P(PoolGrowthTest, ThirdSpawnAtAMaximumOfTwo)
{
    const GrowthCase& c = GetParam();
    Pool& pool = MakePool("Plain", Limited(c.mode, 2));
    SceneObject* first = pool.Spawn(Vector3{}, Quaternion{});
    pool.Spawn(Vector3{}, Quaternion{});
    // In the modes that stop at the maximum newInstance has to come back false, so the pool must
    // write it even when it returns null. A recycled instance must also turn the second flag to
    // true.
    bool newInstance = true;
    bool recycled = false;
    SceneObject* third = pool.Spawn(newInstance, recycled, Vector3{7, 0, 0}, Quaternion{});
    EXPECT_EQ(third == nullptr, c.thirdIsNull);
    EXPECT_EQ(third == first, c.thirdIsFirst);
    EXPECT_EQ(recycled, c.thirdIsFirst);
    EXPECT_EQ(newInstance, !c.thirdIsNull && !c.thirdIsFirst);
    EXPECT_EQ(pool.CountInstances(), c.instances);
    // Free growth does not count as maxed although three instances exist against a maximum of two.
    EXPECT_EQ(pool.IsMaxed(), c.mode != GrowthMode::FreeInstantiate);
    if (third != nullptr)
    {
        // A forcibly recycled instance is placed anew like any other, so x is 7 and not its old 0.
        EXPECT_EQ(third->GetTransform().LocalPosition().x, 7.0f);
    }

    // Taking one back makes room in every mode: the next spawn hands out that instance.
    SceneObject* out = pool.Spawned().front();
    ASSERT_TRUE(pool.Recycle(out));
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion{}), out);
}

INSTANTIATE_TEST_SUITE_P(Modes, PoolGrowthTest,
                         ::testing::Values(GrowthCase{GrowthMode::FreeInstantiate, false, false, 3},
                                           GrowthCase{GrowthMode::RecycleAtMax, false, true, 2},
                                           GrowthCase{GrowthMode::NullAtMax, true, false, 2}));

TEST_F(PoolTest, InitDataValidationCorrectsAndWarns)
{
    // The size is raised from -1 to 0 and the maximum from 0 to 1, with one warning for each.
    PoolInitData negative(true, -1, true, GrowthMode::NullAtMax, 0);
    EXPECT_EQ(negative.initialSize, 0);
    EXPECT_EQ(negative.maxSize, 1);
    EXPECT_TRUE(Warned("Initial pool size -1 shouldn't be negative"));
    EXPECT_TRUE(Warned("Max pool size 0 shouldn't be less than 1"));

    // The maximum wins over the initial size: 5 is cut down to 2.
    PoolInitData tooBig(true, 5, true, GrowthMode::RecycleAtMax, 2);
    EXPECT_EQ(tooBig.initialSize, 2);
    EXPECT_TRUE(Warned("Initial pool size 5 is greater than max pool size 2"));

    // The warnings of the two cases above would otherwise fail the check for an empty list.
    log.Clear();
    // With free growth the maximum is not applied, so a maximum of 0 neither warns nor cuts the
    // initial 5.
    PoolInitData free(true, 5, true, GrowthMode::FreeInstantiate, 0);
    EXPECT_EQ(free.initialSize, 5);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(PoolTest, NullTemplatesAndEarlyUseRaise)
{
    // The settings raise on a null template, while creating a pool from one returns null.
    EXPECT_THROW(PoolSettings("x", nullptr, nullptr), Engine::NullReferenceException);
    EXPECT_EQ(Pool::Create("x", nullptr, nullptr), nullptr);
    // The component was added by hand and never given a template, so it has nothing to spawn from.
    auto& unready = Create("Unready").AddComponent<Pool>();
    EXPECT_THROW(unready.Spawn(Vector3{}, Quaternion{}), Engine::NullReferenceException);
}

// The pool notices a destroy when it takes effect: the instance stops counting towards the maximum.
TEST_F(PoolTest, AnInstanceDestroyedWhileOutFreesItsPlace)
{
    Pool& pool = MakePool("Plain", Limited(GrowthMode::NullAtMax, 1));
    SceneObject* out = pool.Spawn(Vector3{}, Quaternion{});
    // The id is read now because the object may not be touched once the destroy has taken effect.
    const Engine::InstanceId outId = out->InstanceID();
    Engine::Destroy(*out);
    Step();
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_TRUE(Warned("There is a null prefab instance of Plain in a pool."));
    EXPECT_TRUE(Warned("has an illegal instance, removing it from the pool."));
    // The maximum is 1, so this spawn would return null if the destroyed instance still held its
    // place.
    SceneObject* fresh = pool.Spawn(Vector3{}, Quaternion{});
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->InstanceID(), outId);
}

// A destroy that is still pending is caught by the legality check, in each place that checks.
TEST_F(PoolTest, PendingDestroysAreDroppedWhereverTheyAreMet)
{
    using Action = void (*)(Pool&);
    // Each action makes the pool meet the doomed instance in a different place: on top of the
    // parked ones, or among those that are out.
    const std::pair<const char*, Action> cases[] = {
        {"spawn pops it", [](Pool& pool) { pool.Spawn(Vector3{}, Quaternion{}); }},
        {"recycle all", [](Pool& pool) { pool.RecycleAll(); }},
        {"clear", [](Pool& pool) { pool.Clear(); }},
    };
    for (const auto& [name, action] : cases)
    {
        SCOPED_TRACE(name);
        log.Clear();
        Pool& pool = MakePool("Plain", PoolInitData());
        SceneObject* doomed = pool.Spawn(Vector3{}, Quaternion{});
        // Spawn looks only at parked instances, so this case parks the doomed one first. The other
        // two cases leave it out.
        if (std::string(name) == "spawn pops it")
            pool.Recycle(doomed);
        // No step follows before the action, so the object still exists and is only marked for
        // destruction.
        Engine::Destroy(*doomed);
        action(pool);
        EXPECT_TRUE(Warned("has an illegal instance"));
        for (SceneObject* object : pool.Spawned())
            EXPECT_NE(object, doomed);
        for (SceneObject* object : pool.Pooled())
            EXPECT_NE(object, doomed);
        // Lets the pending destroy take effect before the next case starts with its own pool and a
        // cleared log.
        Step();
    }
}

TEST_F(PoolTest, ForcedTakeBackSkipsAnInstanceThatIsGoing)
{
    Pool& pool = MakePool("Plain", Limited(GrowthMode::RecycleAtMax, 2));
    SceneObject* first = pool.Spawn(Vector3{}, Quaternion{});
    SceneObject* second = pool.Spawn(Vector3{}, Quaternion{});
    // The first instance would be the one to take back at the maximum, as the growth test shows.
    // With its destroy pending, the pool has to pass over it and take the second.
    Engine::Destroy(*first);
    bool newInstance = false;
    bool recycled = false;
    EXPECT_EQ(pool.Spawn(newInstance, recycled, Vector3{}, Quaternion{}), second);
    EXPECT_TRUE(recycled);
}

TEST_F(PoolTest, ClearEndsEveryInstanceAndLeavesThePoolReady)
{
    Pool& pool = MakePool("Plain", PoolInitData(true, 2, true, GrowthMode::FreeInstantiate, 0));
    // One of the two initial instances is taken out, so the clear has to deal with both a spawned
    // and a parked one.
    Engine::Ref<SceneObject> out(pool.Spawn(Vector3{}, Quaternion{}));
    pool.Clear();
    Step();
    EXPECT_FALSE(out.IsPresent());
    EXPECT_EQ(pool.CountInstances(), 0);
    EXPECT_NE(pool.Spawn(Vector3{}, Quaternion{}), nullptr);
    // Instances ended by the pool itself are not reported as illegal, unlike those destroyed from
    // outside.
    EXPECT_TRUE(log.Warnings().empty());
}

// Activation changes belong to the engine; with visible parked instances the hand-out and take-back
// are the pool's own work, which must not allocate once warm.
TEST_F(PoolTest, WarmSpawnAndRecycleAllocateNothing)
{
    Pool& pool = MakePool("Plain", PoolInitData(true, 0, false, GrowthMode::FreeInstantiate, 0));
    SceneObject& parent = Create("Parent");
    // The initial size is 0, so this round creates the instance. Its allocations fall before the
    // count is read.
    pool.Recycle(pool.Spawn(Vector3{}, Quaternion{}, &parent));
    const auto before = Testing::AllocationCount();
    for (int i = 0; i < 10; ++i)
        pool.Recycle(pool.Spawn(Vector3{1, 0, 0}, Quaternion{}, &parent));
    // All ten rounds use that same instance, so even one allocation per round would show as a
    // difference of 10.
    EXPECT_EQ(Testing::AllocationCount(), before);
}

} // namespace PoolTests
