/*
 * Checks how instances come back to a pool, either when their own clock runs out or when a
 * subclass asks for it, and which hooks run on the way. The tests spawn from a pool or a manager,
 * advance the world in frames, then ask the owner whether the instance is out or parked. Time
 * passes only through the step calls, so the frame counts decide each result.
 */
#include "pooling/PoolFixture.h"

#include "platform/assets/Instantiate.h"
#include "platform/world/World.h"

#include <array>

using namespace Tarn::Pooling;
using Engine::Quaternion;
using Engine::Vector3;

namespace PoolTests
{

class PoolObjectTest : public PoolFixture
{
};

TEST_F(PoolObjectTest, TimedInstanceGoesBackOnTheFirstFrameOverItsLimitAndRestartsItsClock)
{
    auto& manager = PoolManager::Create("Pools", nullptr, nullptr);
    Engine::ObjectTemplate& timed = Template("Timed");
    Engine::SceneObject* instance = manager.Spawn(&timed, Vector3{}, Quaternion{});
    ASSERT_NE(instance, nullptr);
    // The component stays on the instance while it is parked, so this pointer is still good after
    // the take-back below.
    auto* clock = instance->GetComponent<AutoRecycle>();
    // Fixed frames of 0.5 s: 2.0 is not over the limit, 2.5 is.
    Step(4, 0.5);
    EXPECT_TRUE(manager.IsInstanceSpawned(instance));
    Step(1, 0.5);
    EXPECT_TRUE(manager.IsInstancePooled(instance));
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_FALSE(clock->Enabled());

    // The one parked instance is handed out again, and its clock must read 0. If the old 2.5 s
    // were kept, the single frame below would already send it back.
    EXPECT_EQ(manager.Spawn(&timed, Vector3{}, Quaternion{}), instance);
    EXPECT_EQ(clock->TotalTime(), 0.0f);
    Step(1, 0.5);
    EXPECT_TRUE(manager.IsInstanceSpawned(instance));
}

TEST_F(PoolObjectTest, WithoutATimeLimitOnlyTheSubclassSendsTheInstanceBack)
{
    Pool& pool = MakePool("Manual", PoolInitData());
    Engine::SceneObject* instance = pool.Spawn(Vector3{}, Quaternion{});
    Step(600);
    EXPECT_EQ(pool.CountSpawned(), 1);
    instance->GetComponent<ManualRecycle>()->RequestRecycle();
    EXPECT_EQ(pool.CountSpawned(), 0);
    EXPECT_EQ(pool.Pooled(), std::vector<Engine::SceneObject*>{instance});
}

TEST_F(PoolObjectTest, AutoRecycleOnAnObjectNoPoolMadeDestroysIt)
{
    Engine::SceneObject& plain = Engine::Instantiate(Template("Timed"));
    // The handle can be asked about the object after its destruction, when the plain reference is
    // no longer usable.
    Engine::Ref<Engine::SceneObject> handle(plain);
    StepSeconds(2.1);
    Step(1);
    EXPECT_FALSE(handle.IsPresent());
}

TEST_F(PoolObjectTest, HooksRunOncePerInitAndOnEveryHandOutAndTakeBack)
{
    Pool& pool = MakePool("Plain", PoolInitData(true, 1, true, GrowthMode::FreeInstantiate, 0));
    auto* parked = pool.Pooled().at(0)->GetComponent<Counter>();
    // Parking the initial instance counts as a take-back, so recycles is 1 before the first spawn.
    EXPECT_EQ((std::array{parked->inits, parked->spawns, parked->recycles}), (std::array{1, 0, 1}));
    EXPECT_TRUE(parked->IsPoolSourced());
    EXPECT_FALSE(parked->IsManagerSourced());
    for (int i = 0; i < 3; ++i)
        pool.Recycle(pool.Spawn(Vector3{}, Quaternion{}));
    // The three rounds reuse the one parked instance: spawns go from 0 to 3, recycles from 1 to 4,
    // and init is not repeated.
    EXPECT_EQ((std::array{parked->inits, parked->spawns, parked->recycles}), (std::array{1, 3, 4}));

    auto& manager = PoolManager::Create("Pools", nullptr, nullptr);
    auto* managed = manager.Spawn<Counter>(&Template("Plain"), Vector3{}, Quaternion{});
    EXPECT_TRUE(managed->IsManagerSourced());
    EXPECT_FALSE(managed->IsPoolSourced());
    EXPECT_EQ((std::array{managed->inits, managed->spawns, managed->recycles}), (std::array{1, 1, 0}));

    auto& loose = Create("Loose").AddComponent<Counter>();
    EXPECT_FALSE(loose.IsManagerSourced() || loose.IsPoolSourced());
}

} // namespace PoolTests
