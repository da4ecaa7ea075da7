// The frame loop's cost follows the live components only: a scene of 10,000 components of which
// 100 are enabled should step about as fast as a scene of just those 100.

#include "platform/world/Component.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

namespace
{

class Counter : public Engine::Component
{
    TARN_OBJECT(Counter, Engine::Component, "Bench.Counter")

public:
    int Updates = 0;

protected:
    void OnUpdate() override { ++Updates; }
};

TARN_DEFINE_TYPE(Counter) {}

void StepScene(benchmark::State& state, int total, int enabled)
{
    Engine::World world;
    for (int i = 0; i < total; ++i)
    {
        auto& counter = Engine::SceneObject::Create("Counter").AddComponent<Counter>();
        counter.SetEnabled(i < enabled);
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.counters["stepped"] = static_cast<double>(world.SteppedComponentCount());
}

void BM_Frame_10000Components_100Enabled(benchmark::State& state)
{
    StepScene(state, 10000, 100);
}
BENCHMARK(BM_Frame_10000Components_100Enabled);

void BM_Frame_100Components_AllEnabled(benchmark::State& state)
{
    StepScene(state, 100, 100);
}
BENCHMARK(BM_Frame_100Components_AllEnabled);

} // namespace
