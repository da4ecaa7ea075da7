// Render submission: one camera's view of 1,000 lit cubes, each with its own transform, drawn by the GL
// renderer into a 320 x 180 screen through Mesa's software rasteriser. The target is 0.5 ms of CPU for
// the submission, and no heap allocation in a frame after warm-up (the `allocations` counter).
//
// Process time holds llvmpipe's vertex and pixel work, which a GPU does instead. So the benchmark runs
// three ways: whole frames; frames with the rasteriser's discard on (vertex work and the driver's
// bookkeeping, no pixels); and frames whose draw calls this program swallows (its own glDrawElements
// stands in for the driver's, which the renderer's static library links to first), which leaves the
// renderer's walk of the scene and every state call it makes: the submission. The last is also timed
// on the submitting thread alone, leaving out the rasteriser threads that clear the screen.

#include "support/AllocationCounter.h"

#include "backends/gl/GlRenderer.h"
#include "backends/gl/HeadlessContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace
{
bool swallowDrawCalls = false;

enum class RenderBenchMode
{
    WholeFrame = 0,
    RasteriserDiscard = 1,
    NoDrawCalls = 2,
};
} // namespace

// The driver's entry point unless the benchmark swallows draw calls.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    using DrawElements = void (*)(GLenum, GLsizei, GLenum, const void*);
    static const auto driver = reinterpret_cast<DrawElements>(dlsym(RTLD_NEXT, "glDrawElements"));
    if (!swallowDrawCalls)
        driver(mode, count, type, indices);
}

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
    const auto mode = static_cast<RenderBenchMode>(state.range(1));
    if (mode == RenderBenchMode::RasteriserDiscard)
        glEnable(GL_RASTERIZER_DISCARD);
    swallowDrawCalls = mode == RenderBenchMode::NoDrawCalls;
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        renderer.DrawView(camera, nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    swallowDrawCalls = false;
    glDisable(GL_RASTERIZER_DISCARD);
}
BENCHMARK(SubmitThousandCubes)
    ->ArgNames({"cubes", "mode"})
    ->Args({1000, static_cast<int>(RenderBenchMode::WholeFrame)})
    ->Args({1000, static_cast<int>(RenderBenchMode::RasteriserDiscard)})
    ->Args({1000, static_cast<int>(RenderBenchMode::NoDrawCalls)})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// The submission alone: the thread that submits, without the rasteriser threads' clearing of the screen.
BENCHMARK(SubmitThousandCubes)
    ->Name("SubmitThousandCubesOnTheSubmittingThread")
    ->ArgNames({"cubes", "mode"})
    ->Args({1000, static_cast<int>(RenderBenchMode::NoDrawCalls)})
    ->Unit(benchmark::kMillisecond);

} // namespace
