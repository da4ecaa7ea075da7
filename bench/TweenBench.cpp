// Tweens: one frame of the world with 1,000 triggered position tweens running (expected under 20 ns
// per tween, with no heap allocation once running), next to a frame with the same tweens idle (the
// frame's own cost, which the difference leaves out).

#include "animation/AnimationTypes.h"
#include "animation/PositionTween.h"
#include "support/AllocationCounter.h"

#include "platform/math/Curve.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

using Tarn::Corvale::Animation::PositionTween;

constexpr int TweenCount = 1000;
constexpr double Frame = 1.0 / 60.0;

// A world with TweenCount position tweens in local space, past their first frame. The rate is so low
// that no tween finishes during a run, so every frame steps all of them.
struct Stage
{
    Stage()
    {
        Tarn::Corvale::Animation::RegisterAnimationTypes();
        tweens.reserve(TweenCount);
        for (int i = 0; i < TweenCount; ++i)
        {
            auto& tween = Engine::SceneObject::Create("Tween").AddComponent<PositionTween>();
            tween.SetCurve(Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
            tween.SetSpace(Engine::Space::Self);
            tween.SetEndPosition({1.0f, 2.0f, 3.0f});
            tween.SetTriggeredRate(1e-5f);
            tweens.push_back(&tween);
        }
        world.Step(Frame);
    }

    Engine::World world;
    std::vector<PositionTween*> tweens;
};

void ReportPerTween(benchmark::State& state, std::uint64_t allocationsBefore)
{
    state.counters["per_tween"] =
        benchmark::Counter(TweenCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(Testing::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}

void FrameOfTriggeredTweens(benchmark::State& state)
{
    Stage stage;
    for (PositionTween* tween : stage.tweens)
        tween->Trigger();
    stage.world.Step(Frame); // the routines' first resumption
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        stage.world.Step(Frame);
    ReportPerTween(state, before);
    benchmark::DoNotOptimize(stage.tweens.front()->CurrentProgress());
}
BENCHMARK(FrameOfTriggeredTweens);

void FrameOfIdleTweens(benchmark::State& state)
{
    Stage stage;
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
        stage.world.Step(Frame);
    ReportPerTween(state, before);
}
BENCHMARK(FrameOfIdleTweens);

// SetProgress from outside (what a sequence clip does each frame), for comparison.
void SetProgressFromOutside(benchmark::State& state)
{
    Stage stage;
    float p = 0.0f;
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
    {
        p = p < 1.0f ? p + 0.001f : 0.0f;
        for (PositionTween* tween : stage.tweens)
            tween->SetProgress(p);
    }
    ReportPerTween(state, before);
}
BENCHMARK(SetProgressFromOutside);

} // namespace
