#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/Scene.h"
#include "scenes/AdditiveLoad.h"
#include "scenes/AsyncSceneLoadManager.h"
#include "scenes/SceneTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Engine::Json;
using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::Scenes::AdditiveLoad;
using Tarn::Corvale::Scenes::AsyncSceneLoadManager;
using Strings = std::vector<std::string>;

constexpr const char* ForestGuid = "5c000000000000000000000000000001";
constexpr const char* RiverGuid = "5c000000000000000000000000000002";
constexpr const char* CaveGuid = "5c000000000000000000000000000003";
constexpr const char* BrokenGuid = "5c000000000000000000000000000004";
constexpr const char* GoneGuid = "5c000000000000000000000000000005";
constexpr const char* UnknownGuid = "5c0000000000000000000000000000ff";

struct LoaderSetup
{
    std::string guid;
    bool async = true;
    int priority = 0;
    bool activateOnLoad = false;
    // Authored listener of AsyncLoadCompleted: the loader flags itself for activation.
    bool flagsItselfWhenLoaded = false;
};

class AsyncSceneLoadManagerTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Corvale::Scenes::RegisterSceneTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "scenes-basic");
        // The project scan reports the broken scene; the tests look at what the loads report.
        log.Clear();
        world.SceneLoaded.AddListener([this](Engine::Scene& scene, bool) { made.push_back(scene.Name()); });
    }

    // The start scene: the application root wired to a manager whose object carries the loaders, all
    // read from a scene document as the authoring tool stores them.
    void Build(const std::vector<LoaderSetup>& setups, bool withManager = true)
    {
        Json loadsComponents = Json::array();
        if (withManager)
            loadsComponents.push_back({{"type", "Tarn.Corvale.Scenes.AsyncSceneLoadManager"}, {"id", 10}});
        int id = 11;
        for (const LoaderSetup& setup : setups)
        {
            Json listeners = Json::array();
            if (setup.flagsItselfWhenLoaded)
                listeners.push_back({{"target", {{"id", id}}}, {"method", "FlagForActivation"}});
            loadsComponents.push_back({{"type", "Tarn.Corvale.Scenes.AdditiveLoad"},
                                       {"id", id++},
                                       {"fields",
                                        {{"_scene", setup.guid},
                                         {"async", setup.async},
                                         {"activateOnLoad", setup.activateOnLoad},
                                         {"asyncPriority", setup.priority},
                                         {"AsyncLoadCompleted", listeners}}}});
        }
        Json appFields = {{"_data", {{"guid", "5c000000000000000000000000000101"}}}};
        if (withManager)
            appFields["_asyncMgr"] = {{"id", 10}};
        const Json document = {
            {"objects",
             {{{"name", "App"},
               {"components", {{{"type", "Tarn.Corvale.CorvaleApp"}, {"id", 1}, {"fields", appFields}}}}},
              {{"name", "Loads"}, {"components", loadsComponents}}}}};
        Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Start", "Start.scene");
        made.clear();
        Engine::SceneObject* loads = scene.GetRootObjects().at(1);
        loaders = loads->GetComponents<AdditiveLoad>();
        for (AdditiveLoad* loader : loaders)
            loader->AsyncLoadCompleted.AddListener([this](AdditiveLoad* done)
                                                   { completed.push_back(done->SceneName()); });
        ASSERT_NE(CorvaleApp::App(), nullptr);
        manager = AsyncSceneLoadManager::FromApp();
        ASSERT_EQ(manager != nullptr, withManager);
    }

    // One frame; then the worker's read, if any, is waited for, so the next frame sees it finished.
    void Frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Step();
            world.Service<Engine::SceneLoading>().WaitForWorker();
        }
    }

    bool Made(const std::string& name) { return Engine::SceneLoading::FindSceneByName(world, name) != nullptr; }

    std::unique_ptr<Engine::Project> project;
    std::vector<AdditiveLoad*> loaders;
    AsyncSceneLoadManager* manager = nullptr;
    Strings made;
    Strings completed;
};

TEST_F(AsyncSceneLoadManagerTest, LoadsOneSceneAtATimeHighestPriorityFirstAndHoldsEachAtNinety)
{
    Build({{CaveGuid, true, 1}, {ForestGuid, true, 5}, {UnknownGuid, true, 4}, {RiverGuid, true, 3}});
    AdditiveLoad& cave = *loaders[0];
    AdditiveLoad& forest = *loaders[1];
    AdditiveLoad& river = *loaders[3];

    // Each load starts only once the one before it has reached 0.9; the unknown GUID holds up nothing.
    Strings order;
    for (int frame = 0; frame < 40 && order.size() < 3; ++frame)
    {
        Frame();
        for (AdditiveLoad* loader : {&forest, &river, &cave})
            if (loader->IsLoaded() && std::find(order.begin(), order.end(), loader->SceneName()) == order.end())
                order.push_back(loader->SceneName());
        const int loading = static_cast<int>(std::count_if(loaders.begin(), loaders.end(),
                                                           [](AdditiveLoad* loader)
                                                           { return loader->AsyncOp() && !loader->IsLoaded(); }));
        EXPECT_LE(loading, 1) << "frame " << frame;
    }
    EXPECT_EQ(order, (Strings{"Forest", "River", "Cave"}));
    EXPECT_EQ(completed, order);
    EXPECT_EQ(manager->LoadQueue().size(), 3u);
    EXPECT_EQ(loaders[2]->AsyncOp(), nullptr);

    // Past the loaders' start steps (0.2 s): held scenes stay loaded, at 0.9, and none is made.
    StepSeconds(0.5);
    for (const char* name : {"Forest", "River", "Cave"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(manager->IsSceneLoaded(name));
        EXPECT_FALSE(Made(name));
    }
    EXPECT_EQ(forest.AsyncOp()->Progress(), 0.9f);
    EXPECT_FALSE(forest.AsyncOp()->AllowSceneActivation());
    EXPECT_TRUE(made.empty());
    // The unknown GUID was reported once, when the manager registered its loader.
    EXPECT_EQ(log.Errors(), (Strings{"[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path <guid:" +
                                     std::string(UnknownGuid) + " not found in index>"}));
    EXPECT_EQ(log.Lines().at(0).Context, nullptr);
    EXPECT_FALSE(loaders[2]->IsLoaded());

    // A loaded scene activates on request: seen in the next frame, allowed in the one after, and made
    // in the SceneLoad phase after that.
    EXPECT_TRUE(manager->ActivateScene("River"));
    Frame(2);
    EXPECT_TRUE(river.AsyncOp()->AllowSceneActivation());
    EXPECT_FALSE(Made("River"));
    Frame();
    EXPECT_TRUE(Made("River"));
    EXPECT_EQ(made, (Strings{"River"}));
    EXPECT_TRUE(manager->IsSceneLoaded("River"));
    EXPECT_FALSE(Made("Forest"));
}

TEST_F(AsyncSceneLoadManagerTest, AFlaggedSceneActivatesOneFrameAfterItsLoadReachesNinety)
{
    Build({{ForestGuid, true, 2}, {RiverGuid, true, 1}});
    AdditiveLoad& forest = *loaders[0];

    // Too early to activate: the request is dropped with a warning; flagging is kept for later.
    Frame();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->ActivateScene("Forest"));
    EXPECT_EQ(log.Warnings(), (Strings{"[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene 'Forest' was flagged "
                                       "for activation but has not finished loading."}));
    EXPECT_FALSE(forest.AsyncOp() != nullptr && forest.AsyncOp()->AllowSceneActivation());
    EXPECT_TRUE(manager->FlagSceneForActivation("Forest"));

    int frames = 0;
    while (!forest.IsLoaded() && frames++ < 20)
        Frame();
    ASSERT_TRUE(forest.IsLoaded());
    EXPECT_TRUE(manager->IsSceneLoaded("Forest"));
    EXPECT_FALSE(forest.AsyncOp()->AllowSceneActivation());
    Frame();
    EXPECT_TRUE(forest.AsyncOp()->AllowSceneActivation());
    EXPECT_FALSE(Made("Forest"));
    Frame();
    EXPECT_TRUE(Made("Forest"));
    EXPECT_TRUE(forest.AsyncOp()->IsDone());
    EXPECT_EQ(made, (Strings{"Forest"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AsyncSceneLoadManagerTest, RequestsForScenesItDoesNotManageAreRefusedWithAnError)
{
    Build({{ForestGuid, true, 0}, {UnknownGuid, true, 0}, {RiverGuid, false, 0}, {ForestGuid, true, -1}});
    Frame();
    // A second loader of a managed scene is left out rather than loading the scene twice.
    EXPECT_EQ(log.Warnings(), (Strings{"[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene 'Forest' is already "
                                       "managed by the AsyncSceneLoadManager; this loader is left out."}));
    EXPECT_EQ(manager->LoadQueue().size(), 1u);
    log.Clear();

    // The name of an unknown GUID is empty; neither it nor a scene without a background loader is managed.
    for (const std::string name : {"", "River", "Desert"})
    {
        SCOPED_TRACE("'" + name + "'");
        log.Clear();
        EXPECT_FALSE(manager->IsSceneManaged(name));
        EXPECT_FALSE(manager->IsSceneLoaded(name));
        EXPECT_FALSE(manager->FlagSceneForActivation(name));
        EXPECT_FALSE(manager->ActivateScene(name));
        EXPECT_EQ(log.Errors(), (Strings{"[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene '" + name +
                                             "' to be flagged for activation is not managed by the "
                                             "AsyncSceneLoadManager.",
                                         "[Tarn.Corvale.Scenes.AsyncSceneLoadManager]: The Scene '" + name +
                                             "' was flagged for activation but is not managed by the "
                                             "AsyncSceneLoadManager."}));
        for (const Testing::CapturedLine& line : log.Lines())
            EXPECT_EQ(line.Context, nullptr);
    }
    EXPECT_TRUE(manager->IsSceneManaged("Forest"));
    EXPECT_TRUE(manager->FlagSceneForActivation("Forest"));
}

TEST_F(AsyncSceneLoadManagerTest, AFailedLoadIsNotLoadedAndHoldsUpNothing)
{
    Build({{BrokenGuid, true, 5}, {GoneGuid, true, 4}, {ForestGuid, true, 1}});
    AdditiveLoad& broken = *loaders[0];
    AdditiveLoad& gone = *loaders[1];
    AdditiveLoad& forest = *loaders[2];

    int frames = 0;
    while (!forest.IsLoaded() && frames++ < 30)
        Frame();
    EXPECT_TRUE(forest.IsLoaded());
    EXPECT_EQ(completed, (Strings{"Forest"}));
    for (AdditiveLoad* failed : {&broken, &gone})
    {
        SCOPED_TRACE(failed->SceneName());
        EXPECT_TRUE(failed->LoadFailed());
        EXPECT_FALSE(failed->IsLoaded());
        EXPECT_FALSE(manager->IsSceneLoaded(failed->SceneName()));
        EXPECT_FALSE(failed->ActivateSceneIfLoaded());
    }
    // The engine said why each one failed.
    const Strings errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Assets/Scenes/Broken.scene:2:32: syntax error", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "Cannot load the scene Gone: the project has no such scene.");
}

TEST_F(AsyncSceneLoadManagerTest, ActivateOnLoadAndAnAuthoredListenerActivateWithoutARequest)
{
    Build({{ForestGuid, true, 2, true}, {RiverGuid, true, 1, false, true}});
    AdditiveLoad& forest = *loaders[0];
    AdditiveLoad& river = *loaders[1];
    EXPECT_EQ(forest.AsyncPriority(), 2);
    EXPECT_TRUE(forest.ActivatesOnLoad());
    EXPECT_EQ(river.AsyncLoadCompleted.PersistedListeners().size(), 1u);

    int frames = 0;
    while (!Made("River") && frames++ < 30)
        Frame();
    // The scene of activateOnLoad is made as soon as it is read; it still counts as loaded on the way.
    EXPECT_EQ(made, (Strings{"Forest", "River"}));
    EXPECT_EQ(completed, (Strings{"Forest", "River"}));
    EXPECT_TRUE(forest.IsLoaded());
    EXPECT_TRUE(river.IsLoaded());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(AsyncSceneLoadManagerTest, AnIdleManagerAllocatesNothingPerFrame)
{
    Build({{ForestGuid, true, 2}, {RiverGuid, true, 1}});
    int frames = 0;
    while (!loaders[1]->IsLoaded() && frames++ < 30)
        Frame();
    ASSERT_TRUE(loaders[1]->IsLoaded());
    StepSeconds(0.5); // start steps and any first-use growth

    // Both scenes wait for activation; the frames only check their flags.
    const auto before = Testing::AllocationCount();
    Step(30);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

TEST_F(AsyncSceneLoadManagerTest, AnUnmanagedLoaderLoadsItsSceneAtOnceAfterTheStartDelay)
{
    ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "River"), nullptr);
    Build({{ForestGuid, false}, {RiverGuid, false}, {UnknownGuid, false}}, false);
    AdditiveLoad& forest = *loaders[0];
    AdditiveLoad& river = *loaders[1];

    Step();
    StepSeconds(0.15);
    EXPECT_FALSE(forest.IsLoaded());
    EXPECT_FALSE(Made("Forest"));
    StepSeconds(0.1);
    EXPECT_TRUE(forest.IsLoaded());
    EXPECT_TRUE(Made("Forest"));
    EXPECT_EQ(forest.AsyncOp(), nullptr);
    // The scene already loaded is not loaded again.
    EXPECT_TRUE(river.IsLoaded());
    EXPECT_EQ(made, (Strings{"Forest"}));
    EXPECT_FALSE(loaders[2]->IsLoaded());
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
