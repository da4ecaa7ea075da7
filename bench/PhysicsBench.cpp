// Raycasts as the gaze pointer makes them: one ray per frame into scenes of 100 to 10,000 colliders
// (a still scene: about 1 µs whatever the count, with no heap allocation). Colliders sit two levels down,
// under groups, as authored scenes place them; a few lie on the ray.

#include "support/AllocationCounter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using Engine::Vector3;

// `count` colliders, half boxes and half spheres, in groups of ten spread over a wall in front of
// the origin; the ray straight ahead crosses a few of them.
struct Stage
{
    explicit Stage(int count)
    {
        Engine::SceneObject& root = Engine::SceneObject::Create("Root");
        for (int i = 0; i < count; ++i)
        {
            if (i % 10 == 0)
            {
                Engine::SceneObject& group = Engine::SceneObject::Create("Group", &root.GetTransform());
                group.GetTransform().SetLocalPosition(
                    {static_cast<float>((i / 10) % 10) * 3.0f - 13.5f, static_cast<float>(i / 100) * 3.0f, 10});
                groups.push_back(&group.GetTransform());
            }
            Engine::SceneObject& object = Engine::SceneObject::Create("Target", groups.back());
            object.GetTransform().SetLocalPosition({0, 0, static_cast<float>(i % 10)});
            object.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, static_cast<float>(i * 7 % 90), 0));
            if (i % 2 == 0)
                object.AddComponent<Engine::BoxCollider>();
            else
                object.AddComponent<Engine::SphereCollider>();
        }
    }

    Engine::World world;
    std::vector<Engine::Transform*> groups;
    const Engine::Ray gaze{Vector3{1.5f, 0.1f, 0}, Vector3::Forward()};
};

void CountAllocations(benchmark::State& state, std::uint64_t before)
{
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}

// The first cast records each collider's parent chain; the benchmarks cast once before counting.

// The gaze pointer's cast: every hit, nearest first, into a reused list.
void RaycastAllStill(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)));
    std::vector<Engine::RaycastHit> hits;
    Engine::Physics::RaycastAll(stage.gaze, hits);
    state.counters["hits"] = static_cast<double>(hits.size());
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
    {
        Engine::Physics::RaycastAll(stage.gaze, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    CountAllocations(state, before);
}
BENCHMARK(RaycastAllStill)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RaycastNearestStill(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)));
    Engine::RaycastHit hit;
    Engine::Physics::Raycast(stage.gaze, hit);
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Physics::Raycast(stage.gaze, hit));
    CountAllocations(state, before);
}
BENCHMARK(RaycastNearestStill)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One group in ten moves before each cast, so a tenth of the colliders refresh their world shape.
void RaycastAllWhileSomeMove(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)));
    std::vector<Engine::RaycastHit> hits;
    Engine::Physics::RaycastAll(stage.gaze, hits);
    float offset = 0;
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
    {
        offset = offset > 1 ? 0 : offset + 0.01f;
        for (std::size_t i = 0; i < stage.groups.size(); i += 10)
        {
            Vector3 position = stage.groups[i]->LocalPosition();
            position.y = offset;
            stage.groups[i]->SetLocalPosition(position);
        }
        Engine::Physics::RaycastAll(stage.gaze, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    CountAllocations(state, before);
}
BENCHMARK(RaycastAllWhileSomeMove)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
