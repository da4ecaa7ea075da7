// The graph editor on a 10,000-node story graph: tree layout (target under 10 ms), a full GUI frame
// (layout and repaint passes) headless with off-screen nodes and links culled, also while panning and
// zooming (target under 2 ms), and loading the graph with its view state into an editor (target
// under 50 ms).

#include "editor/EditorTypes.h"
#include "editor/GraphEditor.h"
#include "editor/GraphViewState.h"
#include "editor/TreeLayoutNodeArranger.h"
#include "platform/assets/Project.h"
#include "platform/gui/GuiSystem.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"
#include "story/graph/LogNode.h"
#include "story/graph/VignetteGraph.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

namespace EditorBench
{

using Tarn::Plotweaver::Graph::GraphEditor;
using Tarn::Plotweaver::Graph::GraphViewState;
using Tarn::Plotweaver::Graph::NodeViewState;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

constexpr int NodeCount = 10000;
constexpr Engine::Rect Screen{0.0f, 0.0f, 1600.0f, 900.0f};

/// A pin per child, like the story node views.
class BenchNodeView : public Tarn::Plotweaver::Graph::NodeViews::NodeView
{
    TARN_OBJECT(BenchNodeView, Tarn::Plotweaver::Graph::NodeViews::NodeView, "EditorBench.BenchNodeView")

public:
    void StoreRects(const Engine::Rect& rect) override
    {
        NodeView::StoreRects(rect);
        const auto* node = dynamic_cast<const VignetteNode*>(Target.GetIfPresent());
        Outputs.resize(node != nullptr ? node->Children.size() : 0);
        for (std::size_t i = 0; i < Outputs.size(); ++i)
            Outputs[i].Position =
                Engine::Rect(outputRect.x, titleRect.yMax() + 16.0f * static_cast<float>(i), outputRect.width, 16.0f);
    }
};

TARN_DEFINE_TYPE(BenchNodeView)
{
    type.Attribute(
        Tarn::Plotweaver::Graph::NodeViews::NodeViewAttribute(Tarn::Plotweaver::Nodes::LogNode::StaticType()));
}

void RegisterBenchTypes()
{
    Tarn::Plotweaver::Graph::RegisterEditorTypes();
    Engine::TypeRegistry::Instance().Register<BenchNodeView>();
}

/// Node i's outputs: mostly one, every fifth node branches in three and the next in two; every 50th
/// node also leads back to an earlier one (cycles and shared children).
std::vector<std::vector<int>> StoryShape()
{
    std::vector<std::vector<int>> children(NodeCount);
    int next = 1;
    for (int k = 0; k < NodeCount; ++k)
    {
        const int count = k % 5 == 0 ? 3 : k % 5 == 1 ? 2 : 1;
        for (int c = 0; c < count && next < NodeCount; ++c)
            children[static_cast<std::size_t>(k)].push_back(next++);
        if (k > 0 && k % 50 == 0)
            children[static_cast<std::size_t>(k)].push_back(k / 2);
    }
    return children;
}

/// The editor over a story graph: node index i is allNodes[i].
class BenchEditor : public GraphEditor
{
public:
    BenchEditor(VignetteGraph& graph, GraphViewState& view)
    {
        graphViewState = &view;
        for (const auto& node : graph.allNodes)
        {
            indices_.emplace(node.Get(), static_cast<int>(nodes_.size()));
            nodes_.push_back(node.Get());
        }
        Initialize();
        for (std::size_t i = 0; i < nodes_.size() && i < view.NodeViewStates.size(); ++i)
            BindToViews(*nodes_[i], *view.NodeViewStates[i], VignetteNode::StaticType());
        firstDraw = false;
    }
    std::vector<int> GetChildren(int id) override
    {
        std::vector<int> children;
        for (const auto& child : nodes_[static_cast<std::size_t>(id)]->Children)
        {
            const auto found = indices_.find(child.GetIfPresent());
            children.push_back(found != indices_.end() ? found->second : -1);
        }
        return children;
    }

private:
    std::vector<VignetteNode*> nodes_;
    std::unordered_map<const VignetteNode*, int> indices_;
};

/// A graph and view state made in memory, laid out once.
struct MemoryGraph
{
    MemoryGraph()
    {
        RegisterBenchTypes();
        const auto shape = StoryShape();
        for (int i = 0; i < NodeCount; ++i)
        {
            auto node = std::make_unique<Tarn::Plotweaver::Nodes::LogNode>();
            node->NodeID = i + 1;
            node->Message = "line " + std::to_string(i);
            nodes.push_back(std::move(node));
            auto record = std::make_shared<NodeViewState>();
            record->ID = i + 1;
            view.NodeViewStates.push_back(record);
        }
        for (int i = 0; i < NodeCount; ++i)
            for (int child : shape[static_cast<std::size_t>(i)])
                nodes[static_cast<std::size_t>(i)]->Children.emplace_back(nodes[static_cast<std::size_t>(child)].get());
        for (const auto& node : nodes)
            graph.allNodes.emplace_back(node.get());
        graph.Entry = nodes[0].get();
    }

    std::vector<std::unique_ptr<Tarn::Plotweaver::Nodes::LogNode>> nodes;
    VignetteGraph graph;
    GraphViewState view;
};

void TreeLayout10000(benchmark::State& state)
{
    MemoryGraph made;
    BenchEditor editor(made.graph, made.view);
    editor.Container = Screen;
    for (auto _ : state)
    {
        editor.LayoutGraph();
        benchmark::DoNotOptimize(made.view.NodeViewStates[NodeCount - 1]->Position);
    }
}
BENCHMARK(TreeLayout10000)->Unit(benchmark::kMillisecond);

enum class Motion
{
    Still,
    Pan,
    Zoom,
    /// Still, at zoom 0.25: a few hundred nodes in view.
    ZoomedOut,
};

// One GUI frame of the editor: a layout and a repaint pass, with the motion's input event first.
void GuiFrame10000(benchmark::State& state, Motion motion)
{
    MemoryGraph made;
    Engine::World world;
    Engine::GuiSystem& gui = Engine::GuiSystem::Of(world);
    BenchEditor editor(made.graph, made.view);
    editor.Container = Screen;
    editor.LayoutGraph();
    if (motion == Motion::ZoomedOut)
        editor.SetZoom(0.25f);
    editor.FocusOnNode(NodeCount / 2);
    gui.AddHandler(nullptr, [&editor] { editor.Draw(Screen); });
    gui.RunFrame();
    Engine::Vector2 mouse(700, 450);
    if (motion == Motion::Pan)
        gui.PostMouseDown(mouse, 2);
    gui.RunFrame();
    float direction = 1.0f;
    for (auto _ : state)
    {
        if (motion == Motion::Pan)
        {
            mouse.x += direction;
            direction = -direction;
            gui.PostMouseMove(mouse);
        }
        else if (motion == Motion::Zoom)
        {
            gui.PostScrollWheel(mouse, {0.0f, direction});
            direction = -direction;
        }
        gui.RunFrame();
        benchmark::DoNotOptimize(gui.DrawList().Commands().size());
    }
    state.counters["windows"] = static_cast<double>(gui.WindowOrder().size());
}
BENCHMARK_CAPTURE(GuiFrame10000, still, Motion::Still)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GuiFrame10000, panning, Motion::Pan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GuiFrame10000, zooming, Motion::Zoom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GuiFrame10000, zoomedOut, Motion::ZoomedOut)->Unit(benchmark::kMillisecond);

// The graph and its view state as files, written once.
const std::filesystem::path& ProjectFolder()
{
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "corvale-editor-bench";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Assets/Resources/Story");
        const auto shape = StoryShape();
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        nlohmann::ordered_json views = nlohmann::ordered_json::array();
        for (int i = 0; i < NodeCount; ++i)
        {
            nlohmann::ordered_json children = nlohmann::ordered_json::array();
            for (int child : shape[static_cast<std::size_t>(i)])
                children.push_back({{"id", child + 1}});
            objects.push_back({{"id", i + 1},
                               {"type", "Tarn.Plotweaver.Nodes.LogNode"},
                               {"name", "Line " + std::to_string(i)},
                               {"fields", {{"NodeID", i + 1}, {"Children", children}, {"Message", "line"}}}});
            all.push_back({{"id", i + 1}});
            views.push_back({{"Position", {450 * (i % 40), 260 * (i / 40)}}, {"ID", i + 1}});
        }
        const nlohmann::ordered_json graph = {{"guid", "2f6c0d1e9a7b4c3d8e5f60718293a4b5"},
                                              {"type", "Tarn.Plotweaver.VignetteData.VignetteGraph"},
                                              {"name", "Big"},
                                              {"fields", {{"Entry", {{"id", 1}}}, {"allNodes", all}}},
                                              {"objects", objects}};
        const nlohmann::ordered_json view = {{"guid", "9b1f0c2e8d6b4e1f9a7c2b4d6e8f0a55"},
                                             {"type", "Tarn.Plotweaver.Graph.GraphViewState"},
                                             {"fields", {{"Zoom", 1}, {"NodeViewStates", views}}}};
        std::ofstream(root / "Assets/Resources/Story/Big.asset") << graph.dump(2);
        std::ofstream(root / "Assets/Resources/Story/Big.viewstate.asset") << view.dump(2);
        return root;
    }();
    return folder;
}

// The project is open (its folder scanned once, as when the program starts); each iteration reads the
// graph file and its view state's and binds them to a new editor.
void LoadGraphWithViewState10000(benchmark::State& state)
{
    RegisterBenchTypes();
    auto project = Engine::Project::Open(ProjectFolder());
    const std::string graphPath = "Assets/Resources/Story/Big.asset";
    for (auto _ : state)
    {
        auto* graph = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath(graphPath));
        GraphViewState* view = GraphViewState::LoadFor(project->Assets(), graphPath);
        if (graph == nullptr || view == nullptr)
        {
            state.SkipWithError("the graph files do not load");
            return;
        }
        BenchEditor editor(*graph, *view);
        benchmark::DoNotOptimize(editor.NodeCount());
        state.PauseTiming();
        project->Assets().UnloadAll();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadGraphWithViewState10000)->Unit(benchmark::kMillisecond);

// Opening the project: the scan of its folder, for comparison.
void OpenProjectWithTheGraph(benchmark::State& state)
{
    const std::filesystem::path& root = ProjectFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Project::Open(root));
}
BENCHMARK(OpenProjectWithTheGraph)->Unit(benchmark::kMillisecond);

// The editor's share of loading: binding views to 10,000 nodes in memory.
void BindEditor10000(benchmark::State& state)
{
    MemoryGraph made;
    for (auto _ : state)
    {
        BenchEditor editor(made.graph, made.view);
        benchmark::DoNotOptimize(editor.NodeCount());
    }
}
BENCHMARK(BindEditor10000)->Unit(benchmark::kMillisecond);

// The view state's share of loading.
void LoadViewStateOnly(benchmark::State& state)
{
    RegisterBenchTypes();
    auto project = Engine::Project::Open(ProjectFolder());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(GraphViewState::LoadFor(project->Assets(), "Assets/Resources/Story/Big.asset"));
        state.PauseTiming();
        project->Assets().UnloadAll();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadViewStateOnly)->Unit(benchmark::kMillisecond);

} // namespace EditorBench
