// Sequences: building the playables of a 100-clip sequence (done once per Play, expected well under
// 50 µs; Play + Stop counts its heap allocations), and one frame of a looping 100-clip sequence, which must allocate
// nothing.

#include "sequencer/SequenceOpenNode.h"
#include "sequencer/SequencePlayable.h"
#include "sequencer/SequencePlayer.h"
#include "sequencer/SequencerTypes.h"
#include "sequencer/TrackNode.h"
#include "sequencer/WaitNode.h"
#include "support/AllocationCounter.h"

#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace Tarn::Corvale::Sequencer;

// A world, a player and a sequence of `tracks` tracks of chained relative wait clips.
struct Stage
{
    // Links the graph by hand: the open node leads to each track, and each track heads a chain in
    // which every clip is the child of the one before.
    Stage(int tracks, int clipsPerTrack)
    {
        RegisterSequencerTypes();
        auto open = std::make_unique<Data::SequenceOpenNode>();
        // Links are taken with get() and ownership goes to `nodes` afterwards; moving a unique_ptr
        // leaves its object in place, so the links stay valid.
        graph.Entry = open.get();
        for (int t = 0; t < tracks; ++t)
        {
            auto track = std::make_unique<Data::TrackNode>();
            open->Children.emplace_back(track.get());
            Tarn::Plotweaver::VignetteData::VignetteNode* previous = track.get();
            for (int c = 0; c < clipsPerTrack; ++c)
            {
                auto wait = std::make_unique<Data::WaitNode>();
                wait->SetStartTimeUse(Data::TimeUse::RelativeToPrevious);
                // Durations cycle through 0.01, 0.02 and 0.03 s, shifted by one per track: clip 0
                // gets 0.01 on track 0 and 0.02 on track 1.
                wait->SetDuration(0.01f * static_cast<float>(1 + (c + t) % 3));
                previous->Children.emplace_back(wait.get());
                previous = wait.get();
                nodes.push_back(std::move(wait));
            }
            nodes.push_back(std::move(track));
        }
        nodes.push_back(std::move(open));
        player = &Engine::SceneObject::Create("Player").AddComponent<SequencePlayer>();
    }

    // Declared first, so it exists before the constructor body creates the player's object and is
    // destroyed last, after the nodes.
    Engine::World world;
    Data::SequenceGraph graph;
    std::vector<std::unique_ptr<Engine::Object>> nodes;
    SequencePlayer* player = nullptr;
};

void BuildPlayables(benchmark::State& state)
{
    // Keeps the total at 100 clips: 1 track of 100 or 10 of 10. Arguments must divide 100; 3 would
    // give 99 under the same label.
    Stage stage(static_cast<int>(state.range(0)), 100 / static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Built and destroyed inside the iteration, so the timing covers both.
        SequencePlayable run(&stage.graph, stage.player);
        benchmark::DoNotOptimize(run.Tracks().data());
    }
    state.SetLabel("100 clips");
}
BENCHMARK(BuildPlayables)->Arg(1)->Arg(10);

void PlayAndStop(benchmark::State& state)
{
    Stage stage(10, 10);
    // Read after the stage is built, which keeps setup allocations out of the count.
    const auto before = Testing::AllocationCount();
    std::int64_t plays = 0;
    for (auto _ : state)
    {
        stage.player->Play(&stage.graph);
        stage.player->Stop();
        ++plays;
    }
    state.counters["allocs/play"] =
        static_cast<double>(Testing::AllocationCount() - before) / static_cast<double>(plays);
    state.SetLabel("100 clips, 10 tracks");
}
BENCHMARK(PlayAndStop);

void FrameOfALoopingSequence(benchmark::State& state)
{
    Stage stage(10, 10);
    stage.player->Play(&stage.graph, true);
    // A track's durations add up to at most 0.21 s, while 200 steps cover about 2.2 s.
    for (int i = 0; i < 200; ++i) // several passes: first-use growth is behind us
        stage.world.Step(1.0 / 90.0);
    const auto before = Testing::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        stage.world.Step(1.0 / 90.0);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Testing::AllocationCount() - before) / static_cast<double>(frames);
    state.SetLabel("100 clips, 10 tracks, looping");
}
BENCHMARK(FrameOfALoopingSequence);

} // namespace
