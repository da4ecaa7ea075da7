// Pools: spawn plus recycle of a warm pool (the path the pools exist for, expected under 200 ns with
// no heap allocation), next to cloning the template each time (the cost they avoid).

#include "pooling/Pool.h"
#include "pooling/PoolingTypes.h"
#include "support/AllocationCounter.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Project.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace
{

using Tarn::Pooling::Pool;

// A world and a one-object template in a throw-away project.
struct Stage
{
    Stage()
    {
        Tarn::Pooling::RegisterPoolingTypes();
        std::filesystem::create_directories(root / "Assets");
        std::ofstream(root / "project.json") << R"({ "name": "PoolBench" })";
        std::ofstream(root / "Assets/Marker.template")
            << R"({ "guid": "b3000000000000000000000000000001", "root": { "name": "Marker", "id": 1,
                   "transform": { "id": 2 }, "components": [ { "type": "Tarn.Pooling.PoolObject", "id": 3 } ] } })";
        project = Engine::Project::Open(root);
        marker = dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Marker.template"));
    }
    ~Stage()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root = std::filesystem::temp_directory_path() / "corvale-pool-bench";
    Engine::World world;
    std::unique_ptr<Engine::Project> project;
    Engine::ObjectTemplate* marker = nullptr;
};

// Argument 1 hides parked instances (activation changes on every spawn and recycle), 0 leaves them
// visible far away (the pool's own work only).
void WarmSpawnAndRecycle(benchmark::State& state)
{
    Stage stage;
    const Tarn::Pooling::PoolInitData data(true, 0, state.range(0) != 0, Tarn::Pooling::GrowthMode::FreeInstantiate, 0);
    Pool& pool = Pool::Create(Tarn::Pooling::PoolSettings("Marker", nullptr, stage.marker, &data));
    Engine::SceneObject& parent = Engine::SceneObject::Create("Parent");
    pool.Recycle(pool.Spawn(Engine::Vector3{}, Engine::Quaternion{}, &parent));
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
    {
        Engine::SceneObject* instance = pool.Spawn(Engine::Vector3{1, 2, 3}, Engine::Quaternion{}, &parent);
        benchmark::DoNotOptimize(instance);
        pool.Recycle(instance);
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(WarmSpawnAndRecycle)->Arg(1)->Arg(0);

void CloneAndDestroy(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
    {
        Engine::SceneObject& clone = Engine::Instantiate(*stage.marker);
        benchmark::DoNotOptimize(&clone);
        Engine::DestroyImmediate(clone);
    }
}
BENCHMARK(CloneAndDestroy);

} // namespace
