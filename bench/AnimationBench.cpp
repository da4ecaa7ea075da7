// Keyframe animation: one frame's sampling of 1,000 animated objects, each blending two playing
// states (a position loop on layer 0; on layer 1 at half weight a rotation ping-pong, or with
// argument 1 a scale ping-pong, which needs no Euler-to-rotation conversion). The target is under
// 50 µs a frame with no heap allocation.

#include "FrameLoop.h"
#include "platform/PlatformTypes.h"
#include "platform/animation/Animation.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

namespace
{

struct AnimatedCrowd
{
    explicit AnimatedCrowd(bool rotate)
    {
        Engine::RegisterPlatformTypes();
        walk.SetName("Walk");
        walk.SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 2));
        walk.SetCurve("", "localPosition.y", Engine::AnimationCurve::EaseInOut(0, 0, 1, 0.5f));
        walk.SetWrapMode(Engine::WrapMode::Loop);
        turn.SetName("Turn");
        turn.SetCurve("", rotate ? "localEulerAngles.y" : "localScale.y", Engine::AnimationCurve::Linear(0, 0, 1, 90));
        turn.SetWrapMode(Engine::WrapMode::PingPong);
        for (int i = 0; i < 1000; ++i)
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
    AnimatedCrowd crowd(state.range(0) == 0);
    for (int i = 0; i < 10; ++i)
        crowd.world.Step(1.0 / 90.0);
    Bench::RunFramesCountingAllocations(state, crowd.world, 1.0 / 90.0);
    state.SetLabel(state.range(0) == 0 ? "1,000 objects, 2 blended states, position + rotation"
                                       : "1,000 objects, 2 blended states, position + scale");
}
BENCHMARK(SampleThousandObjects)->Arg(0)->Arg(1);

} // namespace
