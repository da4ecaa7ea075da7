// Story graph speed: a transition through nodes that move on at once, collecting the nodes of a large
// graph, and loading a large graph file.
//
//   Transitions        a waiting node, then a run of 200 jump nodes back to it: well under 50 ns a
//                      transition ("per_transition"), with no allocation once warm.
//   Collect/10000      CollectConnectedNodes on 10,000 nodes: under 1 ms.
//   LoadGraphFile      a 10,000-node graph asset, read and resolved: under 10 ms (100,000 nodes: 100 ms).

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/world/Reflect.h"
#include "story/graph/JumpNode.h"
#include "story/graph/StoryGraphTypes.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignettePlayer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// Waits until told to go on.
class HoldNode : public VignetteNode
{
    TARN_OBJECT(HoldNode, VignetteNode, "Bench.HoldNode")

public:
    OutputRule GetOutputRule() const override { return OutputRule::Passthrough(); }
    void Continue() { Skip(); }
};

TARN_DEFINE_TYPE(HoldNode) {}

void Transitions(benchmark::State& state)
{
    constexpr int Jumps = 200;
    VignetteGraph graph;
    HoldNode hold;
    hold.NodeID = 1;
    std::vector<std::unique_ptr<JumpNode>> jumps;
    for (int i = 0; i < Jumps; ++i)
    {
        jumps.push_back(std::make_unique<JumpNode>());
        jumps.back()->NodeID = i + 2;
    }
    hold.Children.emplace_back(jumps.front().get());
    for (int i = 0; i + 1 < Jumps; ++i)
        jumps[i]->Children.emplace_back(jumps[i + 1].get());
    jumps.back()->Children.emplace_back(&hold);
    graph.Entry = &hold;

    Tarn::Plotweaver::Runtime::VignettePlayer player;
    player.StartVignette(graph);
    for (auto _ : state)
    {
        hold.Continue();
        // The walk grows by one run per round; keep it from reallocating inside the timing.
        if (graph.VisitedNodes.size() > 1'000'000)
        {
            state.PauseTiming();
            graph.VisitedNodes.clear();
            state.ResumeTiming();
        }
    }
    state.counters["per_transition"] = benchmark::Counter(static_cast<double>(state.iterations()) * (Jumps + 1),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Transitions);

// Node i leads to i + 1 and to a node further on, so the walk meets every node several times.
struct LargeGraph
{
    explicit LargeGraph(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            nodes.push_back(std::make_unique<JumpNode>());
            nodes.back()->NodeID = i + 1;
        }
        for (int i = 0; i < count; ++i)
        {
            nodes[i]->Children.emplace_back(nodes[(i + 1) % count].get());
            nodes[i]->Children.emplace_back(nodes[(i * 7 + 3) % count].get());
        }
        graph.Entry = nodes.front().get();
    }
    VignetteGraph graph;
    std::vector<std::unique_ptr<JumpNode>> nodes;
};

void Collect(benchmark::State& state)
{
    LargeGraph large(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        large.graph.CollectConnectedNodes();
        benchmark::DoNotOptimize(large.graph.allNodes.data());
    }
}
BENCHMARK(Collect)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Writes a project with one graph asset of `count` nodes shaped like LargeGraph.
std::filesystem::path WriteLargeProject(int count)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "corvale-story-bench";
    std::filesystem::create_directories(root / "Assets");
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json all = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
    {
        objects.push_back({{"id", i + 1},
                           {"type", "Tarn.Plotweaver.Nodes.LogNode"},
                           {"name", "Node" + std::to_string(i + 1)},
                           {"fields",
                            {{"NodeID", i + 1},
                             {"Message", "line " + std::to_string(i + 1)},
                             {"Children", {{{"id", (i + 1) % count + 1}}, {{"id", (i * 7 + 3) % count + 1}}}}}}});
        all.push_back({{"id", i + 1}});
    }
    const nlohmann::json document = {{"guid", "5b0000000000000000000000000000be"},
                                     {"type", "Tarn.Plotweaver.VignetteData.VignetteGraph"},
                                     {"name", "Large"},
                                     {"fields", {{"Entry", {{"id", 1}}}, {"allNodes", all}}},
                                     {"objects", objects}};
    std::ofstream(root / "Assets" / "Large.asset") << document.dump();
    return root;
}

void LoadGraphFile(benchmark::State& state)
{
    Tarn::Plotweaver::RegisterStoryGraphTypes();
    const std::filesystem::path root = WriteLargeProject(static_cast<int>(state.range(0)));
    auto project = Engine::Project::Open(root);
    for (auto _ : state)
    {
        auto* graph = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath("Assets/Large.asset"));
        if (graph == nullptr || graph->allNodes.size() != static_cast<std::size_t>(state.range(0)))
        {
            state.SkipWithError("the graph did not load");
            break;
        }
        state.PauseTiming();
        project->Assets().UnloadAll();
        state.ResumeTiming();
    }
    project.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadGraphFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
