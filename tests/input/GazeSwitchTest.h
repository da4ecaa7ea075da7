#pragma once
// The fixture of the gaze switch tests: the small project tests/data/switches-basic open and its
// scene loaded: the application root wired with a pool manager, the gaze input module, a virtual
// pointer and the main camera (at the origin, looking along +z); a stored gaze switch "Door" 5 units
// ahead, and a super switch "Character" 5 units to the right. Frames last 1/8 second, a time that
// sums exactly, so fill values can be compared frame by frame.

#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "input/GazeSubSwitch.h"
#include "input/GazeSuperSwitch.h"
#include "input/GazeSwitch.h"
#include "input/GazeSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/VirtualPointer.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneFile.h"
#include "platform/physics/Collider.h"
#include "platform/world/Scene.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace SwitchTests
{

using Tarn::Corvale::Input::GazeSubSwitch;
using Tarn::Corvale::Input::GazeSuperSwitch;
using Tarn::Corvale::Input::GazeSwitch;
using Tarn::Corvale::Input::IContinuousSwitch;
using Tarn::Corvale::UI::GazeSwitchUI;

/// Records what a switch reports: each progress value with its frame, and each trigger.
struct SwitchRecord
{
    struct Progress
    {
        long long frame;
        float value;
    };
    std::vector<Progress> progress;
    int triggered = 0;
    /// The switch's Triggered flag as its SwitchTriggered listeners saw it, per trigger.
    std::vector<bool> triggeredFlagDuringHook;

    void Attach(IContinuousSwitch& target)
    {
        target.SwitchProgress().AddListener(
            [this](float value) {
                progress.push_back({Engine::Time::FrameCount(), value});
            });
        target.SwitchTriggered().AddListener(
            [this, &target]
            {
                ++triggered;
                triggeredFlagDuringHook.push_back(target.Triggered());
            });
    }
    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const Progress& entry : progress)
            values.push_back(entry.value);
        return values;
    }
};

class SwitchFixture : public Testing::SceneFixture
{
protected:
    static constexpr double Frame = 0.125;

    SwitchFixture()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterSwitchTypes();
        project_ = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "switches-basic");
        if (project_ != nullptr)
            scene_ = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
        if (scene_ == nullptr)
            throw std::runtime_error("the switches-basic project did not load");
        app = Tarn::Corvale::CorvaleApp::App();
        pool = app->Pool();
        pointer = Tarn::Corvale::Input::AppVirtualPointer();
        ringTemplate = Engine::Resources::Load<Engine::ObjectTemplate>("Pools/Ring");
        subSwitchTemplate = Engine::Resources::Load<Engine::ObjectTemplate>("Pools/SubSwitch");
        Look(180); // at nothing
    }

    void Frames(int count) { Step(count, Frame); }

    /// Turns the head and the main camera to `yaw` degrees right, as the headset's camera rig does.
    void Look(float yaw)
    {
        const Engine::Quaternion rotation = Engine::Quaternion::Euler(0, yaw, 0);
        world.GetHeadset().SetHeadLocalRotation(rotation);
        app->MainCamera()->SetRotation(rotation);
    }
    /// Looks 90 degrees left, where a switch made with AddSwitch sits.
    void LookLeft() { Look(-90); }

    template <class T> T& Stored(const std::string& objectName)
    {
        for (Engine::SceneObject* root : scene_->GetRootObjects())
            if (root->Name() == objectName)
                if (T* found = root->GetComponent<T>())
                    return *found;
        throw std::runtime_error("no such stored object: " + objectName);
    }

    /// A gaze switch built in code 4 units to the left, with a unit box collider, the ring template
    /// and its own transform as the mount; no delays, StayFull.
    GazeSwitch& AddSwitch(float fillRate, float drainRate, bool withIndicator = true)
    {
        Engine::SceneObject& object = Create("Lever");
        object.GetTransform().SetPosition({-4, 0, 0});
        object.AddComponent<Engine::BoxCollider>();
        auto& made = object.AddComponent<GazeSwitch>();
        made.SetFillRate(fillRate);
        made.SetDrainRate(drainRate);
        if (withIndicator)
            made.SetUITemplate(ringTemplate);
        made.Reset();
        return made;
    }

    int SpawnedRings() const { return pool->CountSpawned(ringTemplate); }

    Tarn::Corvale::CorvaleApp* app = nullptr;
    Tarn::Pooling::PoolManager* pool = nullptr;
    Tarn::Corvale::Input::VirtualPointer* pointer = nullptr;
    Engine::ObjectTemplate* ringTemplate = nullptr;
    Engine::ObjectTemplate* subSwitchTemplate = nullptr;

private:
    std::unique_ptr<Engine::Project> project_;
    Engine::Scene* scene_ = nullptr;
};

} // namespace SwitchTests
