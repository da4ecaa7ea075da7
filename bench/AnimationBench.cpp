// Keyframe animation: one frame's sampling of 1,000 animated objects, each blending two playing
// states (a position loop on layer 0; on layer 1 at half weight a rotation ping-pong, or with
// argument 1 a scale ping-pong, which needs no Euler-to-rotation conversion). The target is under
// 50 µs a frame with no heap allocation. Ten objects show the cost when everything stays in cache.

#include "FrameLoop.h"
#include "platform/PlatformTypes.h"
#include "platform/animation/Animation.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

struct AnimatedCrowd
{
    AnimatedCrowd(bool rotate, int count = 1000)
    {
        Engine::RegisterPlatformTypes();
        walk.SetName("Walk");
        walk.SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 2));
        walk.SetCurve("", "localPosition.y", Engine::AnimationCurve::EaseInOut(0, 0, 1, 0.5f));
        walk.SetWrapMode(Engine::WrapMode::Loop);
        turn.SetName("Turn");
        turn.SetCurve("", rotate ? "localEulerAngles.y" : "localScale.y", Engine::AnimationCurve::Linear(0, 0, 1, 90));
        turn.SetWrapMode(Engine::WrapMode::PingPong);
        for (int i = 0; i < count; ++i)
        {
            auto& anim = Engine::SceneObject::Create("Walker").AddComponent<Engine::Animation>();
            anim.AddClip(walk, "Walk");
            anim.AddClip(turn, "Turn").SetLayer(1);
            anim.Play("Walk");
            anim.Blend("Turn", 0.5f, 0);
        }
    }

    Engine::World world;
    Engine::AnimationClip walk;
    Engine::AnimationClip turn;
};

void SampleThousandObjects(benchmark::State& state)
{
    AnimatedCrowd crowd(state.range(0) == 0, state.range(1));
    for (int i = 0; i < 10; ++i)
        crowd.world.Step(1.0 / 90.0);
    Bench::RunFramesCountingAllocations(state, crowd.world, 1.0 / 90.0);
    state.SetLabel(std::to_string(state.range(1)) + " objects, 2 blended states, position + " +
                   (state.range(0) == 0 ? "rotation" : "scale"));
}
BENCHMARK(SampleThousandObjects)->Args({0, 1000})->Args({1, 1000})->Args({1, 10});

} // namespace
