/*
 * Follows objects through the pool manager: spawned from a template, handed back at once, after a
 * delay or by themselves, and cleaned up when scenes change. Pools come into being on the first
 * spawn of a template unless a test creates one with its own settings. Most checks compare the
 * manager's counts with the state of the instances. Steps matter, because delays and destruction
 * complete only as the world advances.
 */
#include "pooling/PoolFixture.h"

#include "pooling/PoolExtensions.h"

#include "platform/assets/SceneFile.h"
#include "platform/world/World.h"

#include <algorithm>

using namespace Tarn::Pooling;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

namespace PoolTests
{

class PoolManagerTest : public PoolFixture
{
protected:
    // Made while the fixture is being constructed, so it exists before SetUp opens the project
    // that supplies the templates.
    PoolManager& manager = PoolManager::Create("Pools", nullptr, nullptr);
};

TEST_F(PoolManagerTest, PoolsAreMadeOnFirstUseUnderTheManager)
{
    EXPECT_EQ(manager.ToString(), "Empty");
    Engine::ObjectTemplate& plain = Template("Plain");
    SceneObject* out = manager.Spawn(&plain, Vector3{}, Quaternion{});
    Pool* pool = manager.PoolOf(&plain);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetSceneObject().Name(), "Plain(Pool)");
    EXPECT_EQ(pool->GetTransform().Parent(), &manager.GetTransform());
    manager.Spawn(&plain, Vector3{}, Quaternion{});
    EXPECT_TRUE(PoolExtensions::Recycle(out));
    // Two spawns share one pool and one instance came back, hence one pooled and one spawned.
    EXPECT_EQ(manager.ToString(), "\nPlain - Pooled: 1, Spawned: 1");
    EXPECT_EQ(manager.GetPoolNames(), std::vector<std::string>{"Plain"});
    EXPECT_TRUE(PoolExtensions::IsInstancePooled(out));
}

TEST_F(PoolManagerTest, AlwaysInstantiateClonesAndRecycleDestroys)
{
    manager.SetMode(PoolingMode::AlwaysInstantiate);
    Engine::ObjectTemplate& plain = Template("Plain");
    SceneObject* a = manager.Spawn(&plain, Vector3{}, Quaternion{});
    SceneObject* b = manager.Spawn(&plain, Vector3{}, Quaternion{});
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // This mode leaves the template without a pool, so handing an instance back can only destroy
    // it.
    EXPECT_FALSE(manager.IsTemplatePooled(&plain));
    Engine::Ref<SceneObject> handle(a);
    EXPECT_TRUE(manager.Recycle(a));
    // Recycle reports success straight away, but the handle is checked after a step, when the
    // destruction has been carried out.
    Step();
    EXPECT_FALSE(handle.IsPresent());

    manager.SetMode(PoolingMode::AlwaysNull);
    // Null is a regular answer in this mode, even for a valid template, so callers of Spawn must
    // be ready for it.
    EXPECT_EQ(manager.Spawn(&plain, Vector3{}, Quaternion{}), nullptr);
}

TEST_F(PoolManagerTest, AnotherOwnersInstanceIsRefusedWithAWarning)
{
    Pool& standAlone = MakePool("Plain", PoolInitData());
    SceneObject* foreign = standAlone.Spawn(Vector3{}, Quaternion{});
    // The instance belongs to a pool that the manager does not own. The refusal leaves it spawned,
    // which is why PoolExtensions, working from the instance itself, can still return it.
    EXPECT_FALSE(manager.Recycle(foreign));
    EXPECT_TRUE(Warned("Failed to recycle instance: Plain"));
    EXPECT_TRUE(PoolExtensions::Recycle(foreign));
}

TEST_F(PoolManagerTest, DelayedRecycleWaitsForGameTime)
{
    auto* counter = manager.Spawn<Counter>(&Template("Plain"), Vector3{}, Quaternion{});
    manager.RecycleDelayed(counter, 1.0f);
    StepSeconds(0.9);
    EXPECT_FALSE(counter->IsInPool());
    // 0.9 + 0.2 passes the delay of 1 second. The counter pointer stays usable because a pooled
    // instance is kept, not destroyed.
    StepSeconds(0.2);
    EXPECT_TRUE(counter->IsInPool());
}

TEST_F(PoolManagerTest, OnlyAReplacingLoadDestroysPoolsAndOnlyThoseMarkedSo)
{
    Engine::ObjectTemplate& plain = Template("Plain");
    Engine::ObjectTemplate& timed = Template("Timed");
    // With the first flag false, this pool survives a replacing load. Plain's pool, made on first
    // use with the default settings, does not.
    const PoolInitData kept(false, 0, true, GrowthMode::FreeInstantiate, 0);
    manager.CreatePool(PoolSettings("Timed", &manager.GetSceneObject(), &timed, &kept));
    Engine::Ref<SceneObject> out(manager.Spawn(&plain, Vector3{}, Quaternion{}));
    manager.Spawn(&timed, Vector3{}, Quaternion{});

    // The manager outlives the replacing load below, as the application root's does.
    world.MoveToPersistentScene(manager.GetSceneObject());

    ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Extra.scene"), nullptr);
    Step();
    EXPECT_TRUE(out.IsPresent());
    EXPECT_TRUE(manager.IsInstanceSpawned(out.Get()));
    // Names come in order of creation: Timed was made by hand before the first spawn of Plain.
    EXPECT_EQ(manager.GetPoolNames(), (std::vector<std::string>{"Timed", "Plain"}));

    // Replacing the scene removes Plain's pool together with its spawned instance, though the
    // manager itself lives on in the persistent scene.
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, "Assets/Extra.scene"), nullptr);
    Step();
    EXPECT_FALSE(out.IsPresent());
    EXPECT_EQ(manager.GetPoolNames(), std::vector<std::string>{"Timed"});
    // The kept pool's out instance lived in an unloaded scene: it went with it and stops counting.
    EXPECT_EQ(manager.CountSpawned(&timed), 0);
}

// Self-recycling instances over a long run: all come home and the pool never outgrows its peak.
TEST_F(PoolManagerTest, ThousandSpawnsOverTenThousandFramesAllComeBack)
{
    Engine::ObjectTemplate& timed = Template("Timed");
    int peakOut = 0;
    for (int frame = 0; frame < 10000; ++frame)
    {
        // Frames 0, 9, ... 8991 give 1000 spawns. The last 1000 frames spawn nothing, which leaves
        // time for the final instances to run out their 2 seconds.
        if (frame % 9 == 0 && frame < 9000)
        {
            ASSERT_NE(manager.Spawn(&timed, Vector3{}, Quaternion{}), nullptr);
        }
        // Sampled after the spawn and before the step that may recycle, so the highest count is
        // not missed.
        peakOut = std::max(peakOut, manager.CountSpawned(&timed));
        Step();
    }
    EXPECT_EQ(manager.CountSpawned(&timed), 0);
    // Equality shows reuse: a pool that cloned while it had free instances would end up holding
    // more than were ever out together.
    EXPECT_EQ(manager.CountPooled(&timed), peakOut);
    EXPECT_TRUE(log.Warnings().empty());
}

} // namespace PoolTests
