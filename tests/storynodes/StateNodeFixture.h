#pragma once
// The story node fixture with the small project tests/data/statenodes-basic open and a start scene
// whose application root is wired with the services the scene and state nodes call: a sun light,
// analytics with a recording client, an input module manager over two probe input modules, a
// virtual pointer and a scene-load manager whose loaders name the project's scenes Forest (priority
// 2) and Cave (priority 1). Each service can be left unwired.

#include "StoryNodeFixture.h"

#include "app/CorvaleApp.h"
#include "input/IVirtualPointerHandler.h"
#include "input/InputModuleManager.h"
#include "input/VirtualPointer.h"
#include "platform/assets/Project.h"
#include "platform/events/InputModule.h"
#include "platform/render/Light.h"
#include "platform/services/Analytics.h"
#include "scenes/AsyncSceneLoadManager.h"

#include <memory>
#include <string>
#include <vector>

namespace StoryNodeTests
{

using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::Input::InputModuleManager;
using Tarn::Corvale::Input::VirtualPointer;
using Tarn::Corvale::Scenes::AsyncSceneLoadManager;

// `message` as the story nodes log it.
std::string NodeError(std::string_view message);
// What the lookup of the fixture's unknown scene GUID logs.
inline constexpr const char* UnknownSceneError =
    "[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path <guid:5d0000000000000000000000000000ff not "
    "found in index>";

// An input module that processes nothing.
class ProbeInputModule : public Engine::BaseInputModule
{
    TARN_OBJECT(ProbeInputModule, Engine::BaseInputModule, "Testing.StateNodes.ProbeInputModule")

public:
    void Process() override {}
};

// Records "<object>.PointerExit" when the pointer leaves it.
class ProbePointerTarget : public Engine::Component, public Tarn::Corvale::Input::IVirtualPointerHandler
{
    TARN_OBJECT(ProbePointerTarget, Engine::Component, "Testing.StateNodes.ProbePointerTarget")

public:
    static inline Testing::CallLog* Calls = nullptr;

    void OnPointerEnter(Engine::PointerEventData*) override {}
    void OnPointerExit(Engine::PointerEventData*) override
    {
        if (Calls != nullptr)
            Calls->Add(GetSceneObject().Name() + ".PointerExit");
    }
};

class StateNodeFixture : public StoryNodeFixture
{
public:
    // Which services the application root is wired with.
    struct Services
    {
        bool sun = true;
        bool analytics = true;
        bool input = true;
        bool pointer = true;
        bool sceneLoads = true;
    };

protected:
    static constexpr const char* ForestGuid = "5d000000000000000000000000000001";
    static constexpr const char* CaveGuid = "5d000000000000000000000000000002";
    static constexpr const char* DuskGuid = "5d000000000000000000000000000003";
    static constexpr const char* UnknownGuid = "5d0000000000000000000000000000ff";

    StateNodeFixture();
    ~StateNodeFixture() override;

    // Loads the start scene (once per test).
    void Start(Services services);
    void Start() { Start(Services{}); }

    // Frames whose background scene reads have finished by the end of each.
    void Frame(int frames = 1);

    Engine::Project& OpenProject() { return *project_; }
    template <class T> T* LoadAsset(const std::string& assetPath)
    {
        return dynamic_cast<T*>(project_->Assets().LoadAtPath(assetPath));
    }
    bool SceneMade(const std::string& name);

    // The wired objects (present whether wired to the root or not).
    Engine::Light* sun = nullptr;
    Engine::RecordingAnalyticsClient* analyticsClient = nullptr;
    InputModuleManager* inputs = nullptr;
    std::vector<ProbeInputModule*> modules;
    VirtualPointer* pointer = nullptr;
    AsyncSceneLoadManager* sceneLoads = nullptr;

private:
    std::unique_ptr<Engine::Project> project_;
};

} // namespace StoryNodeTests
