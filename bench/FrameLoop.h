#pragma once
// Runs the benchmark's iterations as frames of `world` at `frameSeconds` each and reports the heap
// allocations per frame as the counter "allocs/frame".

#include "support/AllocationCounter.h"

#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench
{

inline void RunFramesCountingAllocations(benchmark::State& state, Engine::World& world, double frameSeconds)
{
    const auto before = Testing::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        world.Step(frameSeconds);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Testing::AllocationCount() - before) / static_cast<double>(frames);
}

} // namespace Bench
