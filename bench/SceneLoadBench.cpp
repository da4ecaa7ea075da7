// Background scene loading keeps frames at their usual cost, and activating a read scene of 1,000
// objects takes well under 5 ms.
//
//   BM_ActivateThousandObjects   the frame that creates a read scene's 1,000 objects (each with a
//                                light), with their created and enabled steps
//   BM_Frame/idle                a frame of a steady scene of 1,000 updating components
//   BM_Frame/reading             the same frame while the worker reads and parses a 20,000-object
//                                scene file, over and over

#include "platform/PlatformTypes.h"
#include "platform/assets/Project.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/Component.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

class Spinner : public Engine::Component
{
    TARN_OBJECT(Spinner, Engine::Component, "Bench.Spinner")

protected:
    void OnUpdate() override
    {
        Engine::Transform& transform = GetTransform();
        transform.SetLocalPosition(transform.LocalPosition() + Engine::Vector3(0, 0.001f, 0));
    }
};

TARN_DEFINE_TYPE(Spinner) {}

class QuietSink : public Engine::LogSink
{
public:
    void Write(Engine::LogLevel, std::string_view, const Engine::Object*) override {}
};

// A scene of `objects` nodes, ten children under each root, each with a light.
std::string SceneText(int objects, bool complete)
{
    std::string text = R"({"guid": "c3000000000000000000000000000001", "objects": [)";
    const int roots = objects / 10;
    for (int root = 0; root < roots; ++root)
    {
        text += root == 0 ? "" : ",";
        text +=
            R"({"name": "Group )" + std::to_string(root) + R"(", "transform": {"position": [1, 2, 3]}, "children": [)";
        for (int child = 0; child < 9; ++child)
            text +=
                std::string(child == 0 ? "" : ",") + R"({"name": "Lamp", "transform": {"position": [0, 1, 0]},)" +
                R"("components": [{"type": "HostkitEngine.Light", "fields": {"intensity": 2, "color": [1, 0.5, 0, 1]}}]})";
        text += R"(], "components": [{"type": "HostkitEngine.Light"}]})";
    }
    // Without the closing brackets the file fails only once it has been read and parsed through.
    return complete ? text + "]}" : text + "]";
}

// A project folder written for the run, removed when the benchmarks end.
struct BenchProject
{
    BenchProject()
    {
        Engine::RegisterPlatformTypes();
        root = std::filesystem::temp_directory_path() / ("corvale-scene-load-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Assets/Scenes");
        std::ofstream(root / "Assets/Scenes/Thousand.scene") << SceneText(1000, true);
        std::string big = SceneText(20000, false);
        big.replace(big.find("c3000000000000000000000000000001"), 32, "c3000000000000000000000000000002");
        std::ofstream(root / "Assets/Scenes/Endless.scene") << big;
        project = Engine::Project::Open(root);
    }
    ~BenchProject()
    {
        project.reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::unique_ptr<Engine::Project> project;
};

BenchProject& Project()
{
    static BenchProject project;
    return project;
}

void BM_ActivateThousandObjects(benchmark::State& state)
{
    QuietSink quiet;
    Engine::LogSink* previous = Engine::Log::SetSink(&quiet);
    Project();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<Engine::World>();
        auto& loading = world->Service<Engine::SceneLoading>();
        auto load = loading.LoadAdditive("Thousand");
        load->SetAllowSceneActivation(false);
        while (load->Progress() < 0.9f)
        {
            world->Step(1.0 / 60.0);
            loading.WaitForWorker();
        }
        load->SetAllowSceneActivation(true);
        state.ResumeTiming();

        world->Step(1.0 / 60.0);

        state.PauseTiming();
        if (!load->IsDone() || load->Failed())
            state.SkipWithError("the scene did not activate");
        world.reset();
        state.ResumeTiming();
    }
    Engine::Log::SetSink(previous);
}
BENCHMARK(BM_ActivateThousandObjects)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state)
{
    const bool reading = state.range(0) != 0;
    QuietSink quiet;
    Engine::LogSink* previous = Engine::Log::SetSink(&quiet);
    Project();
    {
        Engine::World world;
        for (int i = 0; i < 1000; ++i)
            Engine::SceneObject::Create("Spinner").AddComponent<Spinner>();
        auto& loading = world.Service<Engine::SceneLoading>();
        std::shared_ptr<Engine::SceneLoadOperation> load;
        std::int64_t reads = 0;
        world.Step(1.0 / 60.0);
        for (auto _ : state)
        {
            if (reading && (load == nullptr || load->IsDone()))
            {
                load = loading.LoadAdditive("Endless");
                ++reads;
            }
            world.Step(1.0 / 60.0);
        }
        state.counters["reads"] = static_cast<double>(reads);
    }
    Engine::Log::SetSink(previous);
}
BENCHMARK(BM_Frame)->ArgName("reading")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
