// The gaze step: one Process() of the gaze input module (head pose, raycast through the physics
// raycaster, trigger and enter/exit delivery, both per-frame hooks) with N box colliders in view.
// Expected under 2 us with 1,000 colliders and under 5 us with 10,000, with no heap allocation.
//
//   Steady:    the gaze rests on one target (no enter or exit).
//   Switching: the head turns between two targets every frame (an exit and an enter each frame).
// With 2 colliders (the targets alone) the figure is nearly all the module's own work.

#include "input/CorvaleInputModule.h"
#include "input/InputTypes.h"
#include "support/AllocationCounter.h"

#include "platform/events/EventSystem.h"
#include "platform/events/PointerEvents.h"
#include "platform/events/Raycasters.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using Tarn::Corvale::Input::CorvaleInputModule;

// A switch stand-in: counts the enters and exits it gets.
class Target : public Engine::Component, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler
{
    TARN_OBJECT(Target, Engine::Component, "InputBench.Target")

public:
    void OnPointerEnter(Engine::PointerEventData*) override { ++entered; }
    void OnPointerExit(Engine::PointerEventData*) override { ++exited; }
    int entered = 0;
    int exited = 0;
};

TARN_DEFINE_TYPE(Target) {}

// An event system with the gaze module, a camera with a physics raycaster at the origin, two
// targets at 45 degrees left and right, and `colliders` - 2 more boxes on a wall of rows 8 units
// ahead, around but not under the gaze.
struct Stage
{
    explicit Stage(int colliders)
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Engine::SceneObject& events = Engine::SceneObject::Create("EventSystem");
        events.AddComponent<Engine::EventSystem>();
        module = &events.AddComponent<CorvaleInputModule>();
        module->SetTriggerButton("Fire1");
        module->HeadOrientationChange.AddListener([this](Engine::Quaternion) { ++heads; });
        module->GazeChange.AddListener([this](Engine::PointerEventData*) { ++gazes; });

        Engine::SceneObject& cameraObject = Engine::SceneObject::Create("Camera");
        camera = &cameraObject.AddComponent<Engine::Camera>();
        cameraObject.AddComponent<Engine::PhysicsRaycaster>();

        for (const float x : {-5.0f, 5.0f})
        {
            Engine::SceneObject& object = Engine::SceneObject::Create("Target");
            object.GetTransform().SetPosition({x, 0, 5});
            object.AddComponent<Engine::BoxCollider>();
            object.AddComponent<Target>();
        }
        for (int i = 0; i < colliders - 2; ++i)
        {
            Engine::SceneObject& object = Engine::SceneObject::Create("Box");
            const float column = static_cast<float>(i % 40) - 20;
            const float row = static_cast<float>(i / 40) + 2;
            object.GetTransform().SetPosition({column * 1.5f, row * 1.5f, 8});
            object.AddComponent<Engine::BoxCollider>();
        }
        world.Step(1.0 / 60); // the event system activates the module
    }

    void Look(float yaw)
    {
        const Engine::Quaternion rotation = Engine::Quaternion::Euler(0, yaw, 0);
        world.GetHeadset().SetHeadLocalRotation(rotation);
        camera->GetTransform().SetRotation(rotation);
    }

    Engine::World world;
    CorvaleInputModule* module = nullptr;
    Engine::Camera* camera = nullptr;
    int heads = 0;
    int gazes = 0;
};

void GazeStep(benchmark::State& state, bool switching)
{
    Stage stage(static_cast<int>(state.range(0)));
    stage.Look(45);
    for (int i = 0; i < 4; ++i)
        stage.module->Process();
    const auto before = Testing::AllocationCount();
    float yaw = 45;
    for (auto _ : state)
    {
        if (switching)
        {
            yaw = -yaw;
            stage.Look(yaw);
        }
        stage.module->Process();
    }
    state.counters["allocations"] = static_cast<double>(Testing::AllocationCount() - before);
    if (stage.module->GetGazeRaycastResults().empty())
        state.SkipWithError("the gaze hits nothing");
}

void Steady(benchmark::State& state)
{
    GazeStep(state, false);
}
void Switching(benchmark::State& state)
{
    GazeStep(state, true);
}

BENCHMARK(Steady)->Arg(2)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Switching)->Arg(2)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
