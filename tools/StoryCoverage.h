#pragma once
// What an exploration knows of a project's story graphs, and what one run of it reached.
//
// StoryCatalog loads every story graph of the project once and numbers its nodes (those reachable
// from the entry, in breadth-first order) and their connected outputs, so that runs in different
// processes name them alike. StoryTracker watches the graphs after every frame of a run: each node
// entered and each output taken (told by the nodes a player records in the graph's VisitedNodes),
// how many transitions there were, and where graphs ended. A graph that ends through an output that
// leads nowhere, or a nested graph that ends somewhere other than at an outlet, is a dead end.
//
// Two outputs of one node that lead to the same child cannot be told apart from the visits; taking
// one marks both as reached.

#include "app/CorvaleAppData.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace Tarn::Plotweaver::Nodes
{
class SubgraphNode;
}

namespace Tarn::Plotweaver::VignetteData
{
class VignetteGraph;
class VignetteNode;
} // namespace Tarn::Plotweaver::VignetteData

namespace Corvale::Tools
{

struct CatalogGraph
{
    /// The graph's project path.
    std::string path;
    Tarn::Plotweaver::VignetteData::VignetteGraph* graph = nullptr;
    /// Reachable from the entry, entry first.
    std::vector<Tarn::Plotweaver::VignetteData::VignetteNode*> nodes;
    /// NodeID -> position in `nodes`.
    std::unordered_map<int, int> indexOfId;
    /// Per node, the first output number of its connected outputs in this graph's output numbering;
    /// outputOf[i] + k is output k of node i when Children[k] is connected.
    std::vector<int> firstOutput;
    int outputs = 0;
};

class StoryCatalog
{
public:
    using VRDevice = Tarn::Corvale::CorvaleAppData::VRDevice;

    /// Loads every story graph and every application configuration of the project.
    explicit StoryCatalog(Engine::AssetDatabase& assets);

    /// In path order.
    const std::vector<CatalogGraph>& Graphs() const noexcept { return graphs_; }
    /// The position of the graph and of the node in Graphs(); -1 when the catalog does not know it.
    int GraphOf(const Tarn::Plotweaver::VignetteData::VignetteNode* node) const;
    int IndexOf(const Tarn::Plotweaver::VignetteData::VignetteGraph* graph) const;
    /// The nodes that play a nested graph.
    const std::vector<Tarn::Plotweaver::Nodes::SubgraphNode*>& SubgraphNodes() const noexcept { return subgraphs_; }

    /// The device modes a run is worth playing in: none when no graph asks for the device; otherwise
    /// every mode some node asks for, and one mode none asks for (when there is one), in enum order.
    const std::vector<VRDevice>& DeviceModes() const noexcept { return devices_; }
    /// Sets the device mode of every application configuration; Restore puts back the authored one.
    void SetDevice(VRDevice device) const;
    void RestoreDevices() const;

    int NodeCount() const noexcept { return nodeCount_; }
    int OutputCount() const noexcept { return outputCount_; }

private:
    std::vector<CatalogGraph> graphs_;
    std::unordered_map<const void*, int> graphOfNode_;
    std::unordered_map<const void*, int> indexOfGraph_;
    std::vector<Tarn::Plotweaver::Nodes::SubgraphNode*> subgraphs_;
    std::vector<VRDevice> devices_;
    std::vector<std::pair<Tarn::Corvale::CorvaleAppData*, VRDevice>> configurations_;
    int nodeCount_ = 0;
    int outputCount_ = 0;
};

/// What was reached: per graph, a flag per node and per output.
struct Coverage
{
    std::vector<std::vector<bool>> nodes;
    std::vector<std::vector<bool>> outputs;

    explicit Coverage(const StoryCatalog& catalog);
    int ReachedNodes() const;
    int ReachedOutputs() const;
};

/// A reached item: graph position, and node or output number; `output` tells which.
struct CoverageItem
{
    int graph = 0;
    int index = 0;
    bool output = false;
};

class StoryTracker
{
public:
    explicit StoryTracker(const StoryCatalog& catalog);

    /// Forgets the run before (the graphs' run-time records included).
    void StartRun();
    /// Reads what the graphs recorded since the last call; call it after every frame.
    void Poll();

    /// Node entries seen this run.
    std::uint64_t Transitions() const noexcept { return transitions_; }
    /// The dead ends met this run, as messages.
    const std::vector<std::string>& DeadEnds() const noexcept { return deadEnds_; }
    /// Everything reached by the runs of this tracker so far.
    const Coverage& Reached() const noexcept { return reached_; }
    /// Forgets what the runs so far reached.
    void ForgetReached();
    /// What was reached for the first time since the last call, then forgets it.
    std::vector<CoverageItem> TakeNewlyReached();

private:
    struct GraphWatch
    {
        std::uint64_t seen = 0; // visits recorded
        int last = -1;
        // `last` came from the graph's CurrentNode, ahead of its record in VisitedNodes.
        bool lastFromCurrent = false;
        int current = -1;
    };

    void Visit(int graph, int nodeId);
    void ReachNode(int graph, int node);
    void ReachOutput(int graph, int output);
    void CheckTopEnd(int graph);
    void CheckNestedEnds();

    const StoryCatalog& catalog_;
    std::vector<GraphWatch> watches_;
    std::vector<bool> subgraphRunning_;
    std::uint64_t transitions_ = 0;
    std::vector<std::string> deadEnds_;
    Coverage reached_;
    std::vector<CoverageItem> newlyReached_;
};

} // namespace Corvale::Tools
