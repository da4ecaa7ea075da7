/*
 * Measures how much of a project's story graphs has been played. StoryCatalog lists the graphs,
 * nodes and outputs once and gives them indices; Coverage holds one flag for each under the same
 * indices; StoryTracker polls the live graphs, sets the flags and notes graphs that end where they
 * should not. Call StartRun before a run and Poll as it plays. The tracker keeps a reference to
 * the catalog, which must outlive it, and its reached flags carry over from run to run.
 */
#include "StoryCoverage.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Format.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/OutletNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/graph/VignetteGraph.h"
#include "story/nodes/EvalVRDevice.h"

#include <algorithm>

namespace Corvale::Tools
{

namespace
{

using Tarn::Plotweaver::Nodes::OutletNode;
using Tarn::Plotweaver::Nodes::SubgraphNode;
using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;
using Tarn::Plotweaver::VignetteData::VisitHistory;

int CountFlags(const std::vector<std::vector<bool>>& flags)
{
    int count = 0;
    for (const auto& graph : flags)
        count += static_cast<int>(std::count(graph.begin(), graph.end(), true));
    return count;
}

// A graph that ends at this node ends as authored: at an outlet, or at a node that passes on to at
// most one child and has none connected.
bool EndsAsAuthored(const VignetteNode& node)
{
    if (dynamic_cast<const OutletNode*>(&node) != nullptr)
        return true;
    const bool connected =
        std::any_of(node.Children.begin(), node.Children.end(), [](const auto& child) { return child.IsPresent(); });
    // A node with a connected child, or with any other output rule, does not count: the story had
    // somewhere to go or a choice to make, and its output led nowhere.
    return !connected && node.GetOutputRule().Rule() == OutputRule::RuleType::Passthrough;
}

} // namespace

StoryCatalog::StoryCatalog(Engine::AssetDatabase& assets)
{
    using Tarn::Corvale::CorvaleAppData;
    using Tarn::Corvale::Vignette::Data::EvalVRDevice;
    // One flag for each device mode, set when some story node tests for that mode.
    std::vector<bool> asked(4, false);
    for (const std::string& path : assets.AllAssetPaths())
    {
        if (assets.KindAtPath(path) != Engine::AssetKind::Data)
            continue;
        const std::vector<Engine::Object*> objects = assets.LoadAllAtPath(path);
        for (Engine::Object* object : objects)
            if (auto* configuration = dynamic_cast<CorvaleAppData*>(object))
                configurations_.emplace_back(configuration, configuration->Device());
        // Sequences are graphs too, but of clips that a sequence player plays, not of story steps.
        auto* graph = dynamic_cast<VignetteGraph*>(assets.LoadAtPath(path));
        if (graph == nullptr || dynamic_cast<Tarn::Corvale::Sequencer::Data::SequenceGraph*>(graph) != nullptr)
            continue;
        CatalogGraph entry;
        entry.path = path;
        entry.graph = graph;
        // The nodes reachable from the entry first, then those of the file that nothing leads to.
        graph->CollectConnectedNodes();
        std::vector<VignetteNode*> nodes;
        for (const auto& node : graph->allNodes)
            if (VignetteNode* present = node.GetIfPresent())
                nodes.push_back(present);
        for (Engine::Object* object : objects)
            if (auto* node = dynamic_cast<VignetteNode*>(object);
                node != nullptr && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
        for (VignetteNode* present : nodes)
        {
            // emplace keeps the first entry, so if two nodes share an id, the one reachable from
            // the entry wins, because those were listed first.
            entry.indexOfId.emplace(present->NodeID, static_cast<int>(entry.nodes.size()));
            entry.nodes.push_back(present);
            // Outputs are numbered in one run per graph: nodes with 2, 0 and 3 children start at
            // 0, 2 and 2, and the graph has 5. Unconnected children take a number too, but
            // outputCount_ leaves them out.
            entry.firstOutput.push_back(entry.outputs);
            entry.outputs += static_cast<int>(present->Children.size());
            if (auto* subgraph = dynamic_cast<SubgraphNode*>(present))
                subgraphs_.push_back(subgraph);
            if (const auto* device = dynamic_cast<const EvalVRDevice*>(present))
                asked[static_cast<std::size_t>(device->Device())] = true;
        }
        for (VignetteNode* node : entry.nodes)
        {
            // The graph is appended only after this loop, so the current size is already its
            // index.
            graphOfNode_.emplace(node, static_cast<int>(graphs_.size()));
            nodeCount_ += 1;
            outputCount_ += static_cast<int>(std::count_if(node->Children.begin(), node->Children.end(),
                                                           [](const auto& c) { return c.IsPresent(); }));
        }
        indexOfGraph_.emplace(graph, static_cast<int>(graphs_.size()));
        graphs_.push_back(std::move(entry));
    }
    // When no node tests the device, the list stays empty, as the device makes no difference to
    // these nodes.
    if (std::find(asked.begin(), asked.end(), true) == asked.end())
        return;
    bool otherAdded = false;
    for (std::size_t mode = 0; mode < asked.size(); ++mode)
        if (asked[mode] || !otherAdded)
        {
            otherAdded = otherAdded || !asked[mode];
            devices_.push_back(static_cast<VRDevice>(mode));
        }
}

int StoryCatalog::GraphOf(const VignetteNode* node) const
{
    const auto found = graphOfNode_.find(node);
    return found == graphOfNode_.end() ? -1 : found->second;
}

int StoryCatalog::IndexOf(const VignetteGraph* graph) const
{
    const auto found = indexOfGraph_.find(graph);
    return found == indexOfGraph_.end() ? -1 : found->second;
}

// Changes the loaded configuration objects themselves, not copies, so RestoreDevices has to follow
// when the runs are done.
void StoryCatalog::SetDevice(VRDevice device) const
{
    for (const auto& [configuration, authored] : configurations_)
        configuration->SetDevice(device);
}

void StoryCatalog::RestoreDevices() const
{
    for (const auto& [configuration, authored] : configurations_)
        configuration->SetDevice(authored);
}

Coverage::Coverage(const StoryCatalog& catalog)
{
    for (const CatalogGraph& graph : catalog.Graphs())
    {
        // Flags have the catalog's shape: one row per graph, indexed by node or by the graph's
        // running output number.
        nodes.emplace_back(graph.nodes.size(), false);
        outputs.emplace_back(static_cast<std::size_t>(graph.outputs), false);
    }
}

int Coverage::ReachedNodes() const
{
    return CountFlags(nodes);
}

int Coverage::ReachedOutputs() const
{
    return CountFlags(outputs);
}

StoryTracker::StoryTracker(const StoryCatalog& catalog)
    : catalog_(catalog), watches_(catalog.Graphs().size()), subgraphRunning_(catalog.SubgraphNodes().size()),
      reached_(catalog)
{
}

// Clears the graphs' own play state as well as the tracker's, so that leftovers of the last run
// are not read as new visits. What was reached, and not yet taken, is kept.
void StoryTracker::StartRun()
{
    for (const CatalogGraph& graph : catalog_.Graphs())
    {
        graph.graph->VisitedNodes.clear();
        graph.graph->CurrentNode = -1;
    }
    std::fill(watches_.begin(), watches_.end(), GraphWatch{});
    std::fill(subgraphRunning_.begin(), subgraphRunning_.end(), false);
    transitions_ = 0;
    deadEnds_.clear();
}

void StoryTracker::Poll()
{
    for (std::size_t g = 0; g < watches_.size(); ++g)
    {
        const int graph = static_cast<int>(g);
        GraphWatch& watch = watches_[g];
        const VignetteGraph& played = *catalog_.Graphs()[g].graph;
        const VisitHistory& visited = played.VisitedNodes;
        // Fewer records than already seen means the history was started over, so the watch starts
        // over too.
        if (visited.Recorded() < watch.seen)
            watch = GraphWatch{};
        // A full history drops its oldest entries: the new ones are always its last.
        const auto fresh =
            static_cast<std::size_t>(std::min<std::uint64_t>(visited.Recorded() - watch.seen, visited.size()));
        for (std::size_t i = visited.size() - fresh; i < visited.size(); ++i)
        {
            // The record of a node already seen as the graph's current one.
            if (watch.lastFromCurrent && visited[i] == watch.last)
                watch.lastFromCurrent = false;
            else
                Visit(graph, visited[i]);
        }
        watch.seen = visited.Recorded();
        // A nested graph records a node only when it leaves it: its current node shows the rest.
        if (played.CurrentNode >= 0 && played.CurrentNode != watch.last)
        {
            Visit(graph, played.CurrentNode);
            watch.lastFromCurrent = true;
        }
        // The graph had a current node at the last poll and has none now: it has ended.
        if (watch.current >= 0 && played.CurrentNode < 0)
            CheckTopEnd(graph);
        watch.current = played.CurrentNode;
    }
    CheckNestedEnds();
}

void StoryTracker::Visit(int graph, int nodeId)
{
    GraphWatch& watch = watches_[static_cast<std::size_t>(graph)];
    const CatalogGraph& entry = catalog_.Graphs()[static_cast<std::size_t>(graph)];
    const auto found = entry.indexOfId.find(nodeId);
    if (nodeId < 0 || found == entry.indexOfId.end())
    {
        // An unknown node breaks the chain, so the next visit is not credited to an output of the
        // node before it.
        watch.last = -1;
        watch.lastFromCurrent = false;
        return;
    }
    ++transitions_;
    const int node = found->second;
    ReachNode(graph, node);
    const auto from = entry.indexOfId.find(watch.last);
    if (from != entry.indexOfId.end())
    {
        const VignetteNode& left = *entry.nodes[static_cast<std::size_t>(from->second)];
        for (std::size_t k = 0; k < left.Children.size(); ++k)
            if (left.Children[k].GetIfPresent() == entry.nodes[static_cast<std::size_t>(node)])
                ReachOutput(graph, entry.firstOutput[static_cast<std::size_t>(from->second)] + static_cast<int>(k));
    }
    watch.last = nodeId;
    watch.lastFromCurrent = false;
}

void StoryTracker::ReachNode(int graph, int node)
{
    // A vector<bool> reference is a proxy that writes through to the stored bit. Only the change
    // from unset to set is queued, so repeated visits add nothing.
    std::vector<bool>::reference flag = reached_.nodes[static_cast<std::size_t>(graph)][static_cast<std::size_t>(node)];
    if (!flag)
    {
        flag = true;
        newlyReached_.push_back({graph, node, false});
    }
}

void StoryTracker::ReachOutput(int graph, int output)
{
    std::vector<bool>::reference flag =
        reached_.outputs[static_cast<std::size_t>(graph)][static_cast<std::size_t>(output)];
    if (!flag)
    {
        flag = true;
        newlyReached_.push_back({graph, output, true});
    }
}

void StoryTracker::CheckTopEnd(int graph)
{
    const CatalogGraph& entry = catalog_.Graphs()[static_cast<std::size_t>(graph)];
    const VisitHistory& visited = entry.graph->VisitedNodes;
    const auto found = visited.empty() ? entry.indexOfId.end() : entry.indexOfId.find(visited.back());
    // With no record, or a last node the catalog does not know, no judgement is made.
    if (found == entry.indexOfId.end())
        return;
    const VignetteNode& last = *entry.nodes[static_cast<std::size_t>(found->second)];
    if (!EndsAsAuthored(last))
        deadEnds_.push_back(Engine::Format("{0}: the graph ended at {1} through an output that leads nowhere",
                                           entry.path, last.ToString()));
}

void StoryTracker::CheckNestedEnds()
{
    const auto& subgraphs = catalog_.SubgraphNodes();
    for (std::size_t i = 0; i < subgraphs.size(); ++i)
    {
        const bool running = subgraphs[i]->IsRunning();
        const bool ended = subgraphRunning_[i] && !running;
        // Updated before the checks below can skip the node, so the next poll compares with the
        // right state.
        subgraphRunning_[i] = running;
        const VignetteGraph* nested = subgraphs[i]->Graph.GetIfPresent();
        const int graph = catalog_.IndexOf(nested);
        if (!ended || graph < 0)
            continue;
        const CatalogGraph& entry = catalog_.Graphs()[static_cast<std::size_t>(graph)];
        // Unlike a top graph, a nested one is judged by the node still current after it stopped.
        // The test is stricter as well: only an outlet tells the outer graph which output to take.
        const auto found = entry.indexOfId.find(nested->CurrentNode);
        if (found == entry.indexOfId.end())
            continue;
        const VignetteNode& last = *entry.nodes[static_cast<std::size_t>(found->second)];
        if (dynamic_cast<const OutletNode*>(&last) == nullptr)
            deadEnds_.push_back(Engine::Format("{0}: the nested graph ended at {1}, which is not an outlet, so {2} "
                                               "takes its first output",
                                               entry.path, last.ToString(), subgraphs[i]->ToString()));
    }
}

void StoryTracker::ForgetReached()
{
    // The watches stay, so a run in progress goes on, and nodes visited from now on are reported
    // as new again.
    reached_ = Coverage(catalog_);
    newlyReached_.clear();
}

std::vector<CoverageItem> StoryTracker::TakeNewlyReached()
{
    // Hands over the list and leaves an empty one, so each item is given out once.
    return std::exchange(newlyReached_, {});
}

} // namespace Corvale::Tools
