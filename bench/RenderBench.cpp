// Render submission: one camera's view of 1,000 lit cubes, each with its own transform, drawn by the GL
// renderer into a 320 x 180 screen through Mesa's software rasteriser. The target is 0.5 ms of CPU for
// the submission; the process time measured here also holds llvmpipe's vertex and pixel work, which
// a GPU does instead (without the draw calls the view takes about 0.65 ms here). Also counts the heap
// allocations of a frame after warm-up (one: the list of a scene's root objects).

#include "support/AllocationCounter.h"

#include "backends/gl/GlRenderer.h"
#include "backends/gl/HeadlessContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

namespace
{

void SubmitThousandCubes(benchmark::State& state)
{
    std::string error;
    auto context = Engine::Gl::HeadlessContext::Create(error);
    if (!context)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::World world;
    world.GetHeadset().SetScreenSize(320, 180);
    world.GetHeadset().SetEyeTextureSize(320, 180);
    Engine::Gl::GlRenderer renderer(Engine::Gl::RendererFiles{"."}, 320, 180);
    Engine::Shader shader("Standard", {{"_Color", Engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
    Engine::Material material(shader);
    auto& camera = Engine::SceneObject::Create("Camera").AddComponent<Engine::Camera>();
    camera.GetTransform().SetPosition({0, 0, -40});
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
    {
        Engine::SceneObject& cube = Engine::SceneObject::Create("Cube");
        cube.GetTransform().SetPosition(
            {static_cast<float>(i % 40) - 20, static_cast<float>(i / 40 % 25) - 12, static_cast<float>(i / 1000)});
        cube.AddComponent<Engine::MeshFilter>().SetPrimitive(Engine::PrimitiveType::Cube);
        cube.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&material);
    }
    world.Step(1.0 / 60);
    renderer.DrawView(camera, nullptr);
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        renderer.DrawView(camera, nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(SubmitThousandCubes)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
