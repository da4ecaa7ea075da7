/*
 * Plays a nested graph within a single node and turns the outlet it ends on into one of this
 * node's outputs. RefreshRule() derives the outlet list, the output count and the map from NodeID
 * to output index. OnGraphStarted() searches for nesting loops and stores the result in
 * nestingCycle_, which Enter() relies on, so it has to run before a visit. Enter() then starts a
 * player, Update() steps it, and its finish callback leads to OnSubgraphFinished(), which selects
 * the child.
 */
#include "story/graph/SubgraphNode.h"

#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

#include <algorithm>
#include <unordered_set>

namespace Tarn::Plotweaver::Nodes
{

using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;
using ContentValidation = ::Tarn::Plotweaver::Graph::ContentValidation;

TARN_DEFINE_TYPE(SubgraphNode)
{
    type.Field("Graph", &SubgraphNode::Graph)
        .Field("_outputCount", &SubgraphNode::_outputCount)
        .Attribute(VignetteData::NodeMenuAttribute("State/Subgraph"))
        .Attribute(VignetteData::NodeHelpAttribute(
            "Encapsulates a graph as a node. Output pins are added for each Outlet Node contained in the graph"));
}

namespace
{
// The subgraph nodes of a graph whose start or play can reach them: those reachable from Entry
// (what a player collects) and those in the stored allNodes (what a nested start walks).
std::vector<SubgraphNode*> SubgraphNodesOf(VignetteGraph& graph)
{
    std::vector<SubgraphNode*> found;
    std::unordered_set<const VignetteNode*> seen;
    std::vector<VignetteNode*> pending;
    const auto reach = [&](const Engine::Ref<VignetteNode>& ref)
    {
        VignetteNode* node = ref.GetIfPresent();
        // Null references and nodes already seen are dropped here, which lets the walk end even
        // when nodes link back to one another.
        if (node != nullptr && seen.insert(node).second)
            pending.push_back(node);
    };
    reach(graph.Entry);
    for (const Engine::Ref<VignetteNode>& listed : graph.allNodes)
        reach(listed);
    while (!pending.empty())
    {
        VignetteNode* node = pending.back();
        pending.pop_back();
        if (auto* subgraph = dynamic_cast<SubgraphNode*>(node))
            found.push_back(subgraph);
        for (const Engine::Ref<VignetteNode>& child : node->Children)
            reach(child);
    }
    return found;
}
} // namespace

std::vector<VignetteGraph*> SubgraphNode::FindNestingCycle(VignetteGraph& graph)
{
    // Depth-first over the graphs, iteratively: `path` is the chain being explored, and each entry
    // keeps the nested graphs still to try from it.
    struct Step
    {
        VignetteGraph* graph;
        std::vector<VignetteGraph*> nested;
        std::size_t next = 0;
    };
    const auto nestedOf = [](VignetteGraph& of)
    {
        std::vector<VignetteGraph*> nested;
        for (SubgraphNode* node : SubgraphNodesOf(of))
            if (VignetteGraph* target = node->Graph.GetIfPresent())
                nested.push_back(target);
        return nested;
    };
    std::vector<Step> path;
    std::unordered_set<const VignetteGraph*> onPath;
    // Graphs explored to the end without meeting a loop. Two subgraph nodes may share such a
    // graph: the second encounter is no loop and needs no new search.
    std::unordered_set<const VignetteGraph*> cleared;
    path.push_back({&graph, nestedOf(graph)});
    onPath.insert(&graph);
    while (!path.empty())
    {
        Step& top = path.back();
        // Everything nested in this graph has been tried, so it moves from the path to the cleared
        // set. onPath has to keep matching path exactly.
        if (top.next == top.nested.size())
        {
            onPath.erase(top.graph);
            cleared.insert(top.graph);
            path.pop_back();
            continue;
        }
        // The position advances and the pointer is copied out before the push below, which may
        // reallocate path and leave top dangling.
        VignetteGraph* nested = top.nested[top.next++];
        if (onPath.count(nested) != 0)
        {
            std::vector<VignetteGraph*> chain;
            std::size_t first = 0;
            // Finds where the loop begins; the search succeeds because onPath mirrors path. If S
            // nests A, A nests B and B nests A, path is S, A, B when A turns up again: first
            // becomes 1 and the result is A, B, A, without S.
            while (path[first].graph != nested)
                ++first;
            for (std::size_t i = first; i < path.size(); ++i)
                chain.push_back(path[i].graph);
            chain.push_back(nested);
            return chain;
        }
        if (cleared.count(nested) != 0)
            continue;
        onPath.insert(nested);
        path.push_back({nested, nestedOf(*nested)});
    }
    return {};
}

std::string SubgraphNode::DescribeChain(const std::vector<VignetteGraph*>& chain)
{
    std::string text;
    for (std::size_t i = 0; i < chain.size(); ++i)
    {
        if (i > 0)
            text += " > ";
        text += chain[i]->Name();
    }
    return text;
}

void SubgraphNode::RefreshRule()
{
    // Cleared before the early return, so a graph that was detached or lost its Entry leaves no
    // stale outlets or mappings behind.
    outlets_.clear();
    _outletMap.clear();
    VignetteGraph* nested = Graph.GetIfPresent();
    VignetteNode* entry = nested != nullptr ? nested->Entry.GetIfPresent() : nullptr;
    if (entry == nullptr)
    {
        _outputCount = 0;
        return;
    }
    for (OutletNode* outlet : entry->GetAllChildrenOfTypeRecursively<OutletNode>())
        outlets_.emplace_back(outlet);
    // Any order serves for equal Order values; a stable sort keeps them in the order found.
    std::stable_sort(outlets_.begin(), outlets_.end(),
                     [](const Engine::Ref<OutletNode>& a, const Engine::Ref<OutletNode>& b)
                     { return a.Get()->Order < b.Get()->Order; });
    _outputCount = static_cast<int>(outlets_.size());
    // Example: outlets with NodeID 7 and Order 5, and NodeID 9 and Order 2, sort to 9, 7, so the
    // map holds 9 to 0 and 7 to 1.
    for (std::size_t i = 0; i < outlets_.size(); ++i)
        _outletMap[outlets_[i].Get()->NodeID] = static_cast<int>(i);
}

ContentValidation SubgraphNode::Validate()
{
    // Comes first so that the base checks see the current output count through GetOutputRule().
    RefreshRule();
    ContentValidation validation = VignetteNode::Validate();
    VignetteGraph* nested = Graph.GetIfPresent();
    if (nested == nullptr)
    {
        validation.Error(this, "(ID:{0}) No sub graph attached.", NodeID);
        return validation;
    }
    // Has to precede the node checks below: nested subgraph nodes validate their own graphs in
    // turn, and in a loop that recursion would not end.
    const std::vector<VignetteGraph*> cycle = FindNestingCycle(*nested);
    if (!cycle.empty())
    {
        validation.Error(this, "(ID:{0}) Sub graphs nest one another without end: {1}", NodeID, DescribeChain(cycle));
        return validation;
    }
    if (nested->allNodes.empty())
        nested->CollectConnectedNodes();
    for (std::size_t i = 0; i < nested->allNodes.size(); ++i)
        if (VignetteNode* node = nested->allNodes[i].GetIfPresent())
            validation.Add(node->Validate());
    return validation;
}

void SubgraphNode::OnGraphStarted(VignetteGraph& playing)
{
    VignetteNode::OnGraphStarted(playing);
    // Forgets the result of an earlier start, so a loop that has since been removed no longer
    // blocks play.
    nestingCycle_.clear();
    if (VignetteGraph* nested = Graph.GetIfPresent())
    {
        const std::vector<VignetteGraph*> cycle = FindNestingCycle(*nested);
        // Starting the nested graph also starts the subgraph nodes inside it, which would recurse
        // without end in a loop.
        if (cycle.empty())
            nested->OnBeforeGraphStart();
        else
        {
            nestingCycle_ = DescribeChain(cycle);
            Log().Error(this,
                        "{0} of graph {1} will not play its sub graph: sub graphs nest one another without end: {2}",
                        this, playing.Name(), nestingCycle_);
        }
    }
    // Runs for a missing or looping graph too, so the count and the map match the current Graph
    // before the first visit.
    RefreshRule();
}

void SubgraphNode::Enter(const std::any& input)
{
    VignetteGraph* nested = Graph.GetIfPresent();
    if (nested == nullptr)
    {
        Log().Error(this, "{0} has no sub graph attached; it moves on without playing one.", this);
        LeaveUnplayed();
        return;
    }
    // Uses the result found at graph start instead of searching on each visit; the error was
    // logged then, so nothing is logged here.
    if (!nestingCycle_.empty())
    {
        LeaveUnplayed();
        return;
    }
    // The finished callback may move the outer graph back into this node, which replaces _player
    // while this player is still starting: keep it alive here.
    const auto player = std::make_shared<Runtime::SubgraphPlayer>(*nested);
    // Stored before Start(): a re-entry during Start() puts a newer player here, which a later
    // assignment would overwrite.
    _player = player;
    player->Start(input, [this](int nextNode) { OnSubgraphFinished(nextNode); });
}

void SubgraphNode::Update()
{
    // The local copy keeps the player alive while it steps, since finishing may lead back into
    // Enter(), which replaces _player.
    if (const std::shared_ptr<Runtime::SubgraphPlayer> player = _player)
        player->Update();
}

void SubgraphNode::OnSubgraphFinished(int nextNode)
{
    const auto mapped = _outletMap.find(nextNode);
    // An ID that is not in the map, such as that of a last node that is no outlet, falls back to
    // output 0.
    SelectChild(mapped != _outletMap.end() ? mapped->second : 0);
}

void SubgraphNode::LeaveUnplayed()
{
    if (HasChildren())
        SelectChild(0);
    else
        EndVignette();
}

} // namespace Tarn::Plotweaver::Nodes
