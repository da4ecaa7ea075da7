/*
 * Builds the world the scene and state node tests run in. The constructor registers the types and
 * opens the test project; Start() then writes a scene as a JSON document, loads it and keeps
 * pointers to the components the tests use. Start() has to come before any use of those pointers,
 * which are null until then.
 */
#include "StateNodeFixture.h"

#include "platform/assets/SceneFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"
#include "story/nodes/StoryNodeTypes.h"

#include <filesystem>
#include <stdexcept>

namespace StoryNodeTests
{

TARN_DEFINE_TYPE(ProbeInputModule) {}
TARN_DEFINE_TYPE(ProbePointerTarget)
{
    // The handler interface is declared to the reflected type here, besides being a C++ base of
    // the class.
    type.Implements<Tarn::Corvale::Input::IVirtualPointerHandler>();
}

std::string NodeError(std::string_view message)
{
    return "[Tarn.Plotweaver.VignetteData.VignetteNode]: " + std::string(message);
}

StateNodeFixture::StateNodeFixture()
{
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<ProbeInputModule>();
    registry.Register<ProbePointerTarget>();
    // The pointer is static while the log belongs to one fixture, so the destructor sets it back
    // to null and no later event writes to a dead log.
    ProbePointerTarget::Calls = &calls;
    // These settings are reached through a static call and not through the world, so they are
    // reset before and after each test to keep one from leaking into the next.
    Engine::RenderSettings::Reset();
    // A project that does not open throws, since a test could not go on without it.
    project_ = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "statenodes-basic");
    if (!project_)
        throw std::runtime_error("the statenodes-basic project did not open");
}

StateNodeFixture::~StateNodeFixture()
{
    ProbePointerTarget::Calls = nullptr;
    Engine::RenderSettings::Reset();
}

void StateNodeFixture::Start(Services services)
{
    using Engine::Json;
    // Each field refers to a component by the id it has in the document below. A service that is
    // switched off only loses its field here; its object is still in the scene.
    Json appFields = {{"_data", {{"guid", "5d000000000000000000000000000101"}}}};
    if (services.sun)
        appFields["_sun"] = {{"id", 21}};
    if (services.analytics)
        appFields["_analytics"] = {{"id", 31}};
    // The id is that of the first probe module, not of the manager (41), which sits on the same
    // object.
    if (services.input)
        appFields["_input"] = {{"id", 42}};
    if (services.pointer)
        appFields["_virtualPointer"] = {{"id", 51}};
    if (services.sceneLoads)
        appFields["_asyncMgr"] = {{"id", 61}};
    auto loader = [](int id, const char* guid, int priority)
    {
        return Json{{"type", "Tarn.Corvale.Scenes.AdditiveLoad"},
                    {"id", id},
                    {"fields", {{"_scene", guid}, {"async", true}, {"asyncPriority", priority}}}};
    };
    // The order of these objects matters: the lookups after the load go by root index, with App at
    // 0 and Loads at 5. A new object belongs at the end, or the indexes must change with it.
    const Json document = {
        {"objects",
         {{{"name", "App"}, {"components", {{{"type", "Tarn.Corvale.CorvaleApp"}, {"id", 1}, {"fields", appFields}}}}},
          {{"name", "Sun"}, {"components", {{{"type", "HostkitEngine.Light"}, {"id", 21}}}}},
          {{"name", "Analytics"},
           {"components",
            {{{"type", "Tarn.Corvale.Analytics.AnalyticDispatcher"},
              {"id", 31},
              {"fields", {{"_googleAnalytics", {{"id", 32}}}}}},
             {{"type", "HostkitEngine.RecordingAnalyticsClient"}, {"id", 32}}}}},
          {{"name", "Input"},
           {"components",
            {{{"type", "Testing.StateNodes.ProbeInputModule"}, {"id", 42}},
             {{"type", "Testing.StateNodes.ProbeInputModule"}, {"id", 43}},
             {{"type", "Tarn.Corvale.Input.InputModuleManager"},
              {"id", 41},
              {"fields", {{"inputModules", {{{"id", 42}}, {{"id", 43}}}}, {"defaultInputModule", {{"id", 42}}}}}}}}},
          {{"name", "Pointer"}, {"components", {{{"type", "Tarn.Corvale.Input.VirtualPointer"}, {"id", 51}}}}},
          {{"name", "Loads"},
           {"components",
            {{{"type", "Tarn.Corvale.Scenes.AsyncSceneLoadManager"}, {"id", 61}},
             loader(62, ForestGuid, 2),
             loader(63, CaveGuid, 1)}}}}}};
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Start", "Start.scene");
    const std::vector<Engine::SceneObject*> roots = scene.GetRootObjects();
    sun = roots.at(1)->GetComponent<Engine::Light>();
    analyticsClient = roots.at(2)->GetComponent<Engine::RecordingAnalyticsClient>();
    inputs = roots.at(3)->GetComponent<InputModuleManager>();
    modules = roots.at(3)->GetComponents<ProbeInputModule>();
    pointer = roots.at(4)->GetComponent<VirtualPointer>();
    sceneLoads = roots.at(5)->GetComponent<AsyncSceneLoadManager>();
    // Stops at once if the document and the lookups have drifted apart, before a test follows a
    // null pointer.
    if (CorvaleApp::App() == nullptr || sun == nullptr || analyticsClient == nullptr || inputs == nullptr ||
        modules.size() != 2 || pointer == nullptr || sceneLoads == nullptr)
        throw std::runtime_error("the start scene did not load as expected");
}

void StateNodeFixture::Frame(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Step();
        // Waiting after the step also covers reads which that step began, so frame counts in tests
        // do not depend on the speed of the disk.
        world.Service<Engine::SceneLoading>().WaitForWorker();
    }
}

bool StateNodeFixture::SceneMade(const std::string& name)
{
    return Engine::SceneLoading::FindSceneByName(world, name) != nullptr;
}

} // namespace StoryNodeTests
