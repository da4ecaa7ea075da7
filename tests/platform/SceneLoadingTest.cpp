/*
 * Runs scene loads against a sample project and compares what the operations, the world and the
 * log report. A background load spans frames: one frame hands the read to the worker, a later one
 * takes the result, and the scene is made once activation is allowed. Listeners on the world's
 * SceneLoaded and on an operation's Completed append to shared lists, so a test can compare whole
 * sequences of events. The Frame helper waits for the worker after stepping, which makes the frame
 * counts in the tests exact instead of dependent on timing.
 */
#include "AssetTestTypes.h"

#include "support/SceneFixture.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/Scene.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::SceneLoading;
using Engine::SceneLoadOperation;
using Strings = std::vector<std::string>;

namespace
{

using Operation = std::shared_ptr<SceneLoadOperation>;

class SceneLoadingTest : public Testing::SceneFixture
{
protected:
    // Points the shared AssetTests::Calls at this fixture's own recorder, which is how the
    // component steps of loaded scenes end up in calls.
    void SetUp() override
    {
        AssetTests::RegisterTypes();
        AssetTests::Calls = &calls;
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "engine-scenes-basic");
        // The project scan reports the broken test scenes; the tests look at what the loads report.
        log.Clear();
        world.SceneLoaded.AddListener(
            [this](Engine::Scene& scene, bool replacing)
            {
                // Loads made at once run outside frames; background ones only in the SceneLoad phase.
                EXPECT_TRUE(!world.InFrame() || world.Phase() == Engine::FramePhase::SceneLoad);
                loaded.push_back(scene.Name() + (replacing ? " replacing" : " additive"));
            });
    }
    // Calls outlives the test but the recorder it points to does not, so the pointer is cleared
    // before the fixture goes.
    void TearDown() override { AssetTests::Calls = nullptr; }

    SceneLoading& Loading() { return world.Service<SceneLoading>(); }

    // One frame, then the worker's read (if any) is waited for: the next frame sees it finished.
    void Frame()
    {
        Step();
        Loading().WaitForWorker();
    }

    // Queues an additive load. Priority and permission are set after the load is queued but before
    // a frame runs, so they are in place when the loader first picks what to read. The listener
    // records the request as the caller wrote it, so a load asked for as "Cave" is listed as
    // "Cave" and not by its path.
    Operation Start(const std::string& scene, int priority = 0, bool allow = true)
    {
        Operation operation = Loading().LoadAdditive(scene);
        operation->SetPriority(priority);
        operation->SetAllowSceneActivation(allow);
        operation->Completed.AddListener([this](SceneLoadOperation& done) { completed.push_back(done.Requested()); });
        return operation;
    }

    std::unique_ptr<Engine::Project> project;
    // One entry per SceneLoaded event in order of arrival, such as "Cave replacing" or "Forest
    // additive".
    Strings loaded;
    // Filled from the Completed events in order of arrival; a failed load is listed here too,
    // although it adds nothing to loaded.
    Strings completed;
};

TEST_F(SceneLoadingTest, ProgressHoldsAtNinetyUntilActivationIsAllowedThenTheSceneIsMadeInTheSceneLoadPhase)
{
    Operation forest = Start("Assets/Scenes/Forest.scene", 0, false);
    EXPECT_EQ(forest->Progress(), 0.0f);
    EXPECT_EQ(forest->ScenePath(), "Assets/Scenes/Forest.scene");

    Frame(); // handed to the worker
    // Frame has already waited for the read, yet progress is still 0: a finished read counts once
    // a later frame takes it.
    EXPECT_EQ(forest->Progress(), 0.0f);
    EXPECT_TRUE(forest->WaitForRead());
    // Several frames are run to show that the load really holds at 0.9 and is not merely one frame
    // late.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(forest->Progress(), 0.9f);
        EXPECT_FALSE(forest->IsDone());
    }
    // While held, the load leaves no trace in the world: no scene to find, no component steps and
    // no SceneLoaded event.
    EXPECT_EQ(SceneLoading::FindSceneByName(world, "Forest"), nullptr);
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_TRUE(loaded.empty());

    forest->SetAllowSceneActivation(true);
    Frame();
    EXPECT_TRUE(forest->IsDone());
    EXPECT_FALSE(forest->Failed());
    EXPECT_EQ(forest->Progress(), 1.0f);
    Engine::Scene* scene = SceneLoading::FindSceneByName(world, "Forest");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(forest->GetScene(), scene);
    EXPECT_EQ(scene->Path(), "Assets/Scenes/Forest.scene");
    EXPECT_EQ(scene->RootCount(), 2);
    // Created and enabled steps ran once every field and reference of the scene was set.
    EXPECT_EQ(calls.Take(), (Strings{"Tree.OnCreate speed=2 peer=Rock", "Tree.OnEnable speed=2 peer=Rock",
                                     "Rock.OnCreate speed=3 peer=Tree", "Rock.OnEnable speed=3 peer=Tree"}));
    EXPECT_EQ(loaded, (Strings{"Forest additive"}));
    EXPECT_EQ(completed, (Strings{"Assets/Scenes/Forest.scene"}));
    EXPECT_EQ(Loading().PendingCount(), 0u);

    // A further frame must not raise Completed a second time.
    Frame();
    EXPECT_EQ(completed.size(), 1u);
    world.UnloadScene(*scene);
    // The operation does not keep its scene alive; after the unload it answers null instead of a
    // dangling pointer.
    EXPECT_EQ(forest->GetScene(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SceneLoadingTest, HigherPriorityIsReadFirstAndOneSceneActivatesPerFrame)
{
    Operation cave = Start("Cave", 1, false);
    Operation forest = Start("Forest", 5, false);
    Operation river = Start("River", 3, false);
    // Captures by reference, so each call reads the current progress in the fixed order cave,
    // forest, river.
    const auto progress = [&] { return std::vector<float>{cave->Progress(), forest->Progress(), river->Progress()}; };

    // One read is in flight at a time. Frame 1 hands over Forest (priority 5), frame 2 takes it
    // and hands over River (3), frame 3 takes River and hands over Cave (1), and frame 4 takes
    // Cave.
    Frame();
    Frame();
    EXPECT_EQ(progress(), (std::vector<float>{0, 0.9f, 0}));
    Frame();
    EXPECT_EQ(progress(), (std::vector<float>{0, 0.9f, 0.9f}));
    Frame();
    EXPECT_EQ(progress(), (std::vector<float>{0.9f, 0.9f, 0.9f}));

    // Priority also orders the activations, as it stands when they are chosen.
    cave->SetPriority(10);
    for (const Operation& operation : {cave, forest, river})
        operation->SetAllowSceneActivation(true);
    // All three are ready and allowed with priorities 10, 5 and 3, so they activate as Cave,
    // Forest, River, one per frame, although Cave was read last.
    Frame();
    EXPECT_EQ(loaded, (Strings{"Cave additive"}));
    Frame();
    Frame();
    EXPECT_EQ(loaded, (Strings{"Cave additive", "Forest additive", "River additive"}));
    EXPECT_EQ(completed, (Strings{"Cave", "Forest", "River"}));
}

TEST_F(SceneLoadingTest, AMissingOrUnreadableSceneFailsWithItsPlaceAndHoldsUpNothing)
{
    struct Case
    {
        std::string scene;
        std::string error;
    };
    // The cases fail at different stages: the request matches no scene, the text does not parse,
    // and the text parses but its root is an array.
    const std::vector<Case> cases = {
        {"Nowhere", "Cannot load the scene Nowhere: the project has no such scene."},
        {"Broken", "Assets/Scenes/Broken.scene:2:33: syntax error while parsing object - unexpected end of input; "
                   "expected '}'"},
        {"NotObject", "Assets/Scenes/NotObject.scene: expected a scene document object, found an array"},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.scene);
        log.Clear();
        completed.clear();
        loaded.clear();
        // The River scenes of earlier cases stay loaded, so the count is compared with its value
        // at the start of this case.
        const std::size_t scenesBefore = world.Scenes().size();
        // The failing load has the higher priority and goes first, so River can only finish if the
        // failure does not block the queue.
        Operation failing = Start(bad.scene, 10);
        Operation river = Start("River", 0);
        for (int i = 0; i < 4 && !river->IsDone(); ++i)
            Frame();

        // A failed load still counts as done with full progress; Failed and the null scene tell it
        // apart from a success.
        EXPECT_TRUE(failing->IsDone());
        EXPECT_TRUE(failing->Failed());
        EXPECT_EQ(failing->Progress(), 1.0f);
        EXPECT_EQ(failing->GetScene(), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], bad.error);
        EXPECT_TRUE(river->IsDone());
        EXPECT_FALSE(river->Failed());
        // Both loads raise Completed, but SceneLoaded comes for River alone, since the failure
        // made no scene.
        EXPECT_EQ(completed, (Strings{bad.scene, "River"}));
        EXPECT_EQ(loaded, (Strings{"River additive"}));
        EXPECT_EQ(world.Scenes().size(), scenesBefore + 1);
    }
}

TEST_F(SceneLoadingTest, ScenesAreFoundByPathGuidOrNameInTheBackgroundAndAtOnce)
{
    for (const std::string request : {"Assets/Scenes/Caves/Cave.scene", "b2000000-0000-0000-0000-000000000002", "Cave"})
    {
        SCOPED_TRACE(request);
        Operation cave = Start(request);
        Frame();
        Frame();
        ASSERT_TRUE(cave->IsDone());
        ASSERT_NE(cave->GetScene(), nullptr);
        EXPECT_EQ(cave->GetScene()->Path(), "Assets/Scenes/Caves/Cave.scene");
        EXPECT_EQ(cave->SceneName(), "Cave");
        // Loads a second copy of the same scene within the call, without a frame. Both copies stay
        // loaded side by side under one name.
        Engine::Scene* now = Engine::SceneFile::LoadAdditive(world, request);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Name(), "Cave");
        // The first loaded scene of the name is the one found.
        EXPECT_EQ(SceneLoading::FindSceneByName(world, "Cave"), cave->GetScene());
        world.UnloadScene(*cave->GetScene());
        EXPECT_EQ(SceneLoading::FindSceneByName(world, "Cave"), now);
        world.UnloadScene(*now);
    }
    EXPECT_EQ(SceneLoading::FindSceneByName(world, "Cave"), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SceneLoadingTest, ASingleLoadReplacesTheLoadedScenesOnlyWhenItActivates)
{
    Engine::Scene* forest = Engine::SceneFile::LoadAdditive(world, "Forest");
    ASSERT_NE(forest, nullptr);
    Engine::Ref<Engine::SceneObject> kept = &Create("Kept");
    world.MoveToPersistentScene(*kept);
    // The immediate load of Forest has already raised SceneLoaded; clearing leaves the list to the
    // load under test.
    loaded.clear();

    Operation cave = Loading().LoadSingle("Cave");
    cave->SetAllowSceneActivation(false);
    Frame();
    Frame();
    EXPECT_EQ(cave->Progress(), 0.9f);
    // The read is finished and waiting, but the old scene must stay until the replacement
    // activates.
    EXPECT_EQ(SceneLoading::FindSceneByName(world, "Forest"), forest);

    cave->SetAllowSceneActivation(true);
    Frame();
    EXPECT_EQ(loaded, (Strings{"Cave replacing"}));
    EXPECT_EQ(SceneLoading::FindSceneByName(world, "Forest"), nullptr);
    EXPECT_EQ(&world.ActiveScene(), cave->GetScene());
    // The object was moved to the persistent scene, so replacing the loaded scenes does not
    // destroy it.
    EXPECT_TRUE(kept.IsPresent());
}

TEST_F(SceneLoadingTest, AThrowingLoadedListenerIsLoggedAndTheLoadStillCompletes)
{
    // Added beside the fixture's own listener. Its exception must end up as one logged error,
    // without failing the load or stopping Completed.
    world.SceneLoaded.AddListener([](Engine::Scene&, bool) { throw std::runtime_error("listener broke"); });
    Operation river = Start("River");
    Frame();
    Frame();
    EXPECT_TRUE(river->IsDone());
    EXPECT_FALSE(river->Failed());
    EXPECT_EQ(completed, (Strings{"River"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("listener broke"), std::string::npos);
}

TEST_F(SceneLoadingTest, FramesThatDoNotWaitForTheWorkerStillSeeEveryLoadInPriorityOrder)
{
    // Half the frames poll a read that may still be running; the other half wait for it, so the test
    // ends without depending on timing.
    Strings expected;
    std::vector<Operation> operations;
    const Strings scenes = {"Forest", "Cave", "River"};
    for (int i = 0; i < 12; ++i)
    {
        const std::string& scene = scenes[static_cast<std::size_t>(i) % scenes.size()];
        operations.push_back(Loading().LoadAdditive(scene));
        // Priorities rise in the order of queueing, so a loader that ignored them would complete
        // the loads in exactly the wrong order.
        operations.back()->SetPriority(i);
        operations.back()->Completed.AddListener([this](SceneLoadOperation& done)
                                                 { completed.push_back(done.SceneName()); });
    }
    // Highest priority first: 11 % 3 = 2 gives River, then 10 gives Cave, 9 gives Forest, and so
    // on down to 0.
    for (int i = 11; i >= 0; --i)
        expected.push_back(scenes[static_cast<std::size_t>(i) % scenes.size()]);

    // The limit of 100 frames turns a load that never finishes into a failed comparison below
    // instead of an endless loop.
    for (int frame = 0; frame < 100 && Loading().PendingCount() > 0; ++frame)
    {
        Step();
        if (frame % 2 == 1)
            Loading().WaitForWorker();
    }
    EXPECT_EQ(completed, expected);
    EXPECT_EQ(loaded.size(), 12u);
}

// In lockstep the frame after the hand-over always takes the read, without the caller waiting.
TEST_F(SceneLoadingTest, ReadsInLockstepAreTakenInTheFrameAfterTheHandOver)
{
    Loading().SetReadsInLockstep(true);
    Operation forest = Start("Assets/Scenes/Forest.scene", 0, false);
    Step(); // handed to the worker
    Step();
    EXPECT_EQ(forest->Progress(), 0.9f);
}

TEST_F(SceneLoadingTest, AHandleOutlivesItsWorldAndTheWorldWaitsForARunningRead)
{
    // Declared outside the block so that both handles are still held after the world has been
    // destroyed.
    Operation held;
    Operation reading;
    {
        Engine::World other;
        auto& loading = other.Service<SceneLoading>();
        held = loading.LoadAdditive("Forest");
        reading = loading.LoadAdditive("River");
        // Puts Forest ahead of River, so the first step hands over Forest and River is still
        // unfinished when the world goes.
        held->SetPriority(1);
        other.Step(0.1);
        loading.WaitForWorker();
        other.Step(0.1); // Forest activated, River handed to the worker
        ASSERT_NE(held->GetScene(), nullptr);
    }
    EXPECT_TRUE(held->IsDone());
    // The load stays done, but its scene went with the world.
    EXPECT_EQ(held->GetScene(), nullptr);
    EXPECT_FALSE(reading->IsDone());
    // River's read was handed over and never taken by a frame. The operation therefore stays not
    // done, while its read can still be waited for without the world.
    EXPECT_TRUE(reading->WaitForRead());
}

} // namespace
