#pragma once
// SubgraphNode (menu "State/Subgraph"): plays another graph as one node and leaves through one
// output per outlet of that graph, ordered by the outlets' Order. It stays current while the nested
// graph plays and steps it each frame; every visit plays it with a fresh SubgraphPlayer.
//
// A graph must not nest itself, directly or through further subgraph nodes. A subgraph node whose
// nested graph leads into such a loop does not play it: starting the graph logs an error naming the
// chain, validation reports it as an Error, and a visit of the node ends at once, as it does when
// the node has no nested graph at all (output 0 when it has outputs, otherwise the graph ends).

#include "story/graph/OutletNode.h"
#include "story/graph/SubgraphPlayer.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tarn::Plotweaver::Nodes
{

class SubgraphNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(SubgraphNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.SubgraphNode")

public:
    /// The nested graph.
    Engine::Ref<VignetteData::VignetteGraph> Graph;

    /// Static(number of outlets found by the last refresh).
    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Static(_outputCount); }
    /// A player exists and is playing.
    bool IsRunning() const noexcept { return _player && _player->IsPlaying(); }
    /// The outlets in output order.
    const std::vector<Engine::Ref<OutletNode>>& Outlets() const noexcept { return outlets_; }

    /// Refreshes the outlets, runs the base checks, then reports a missing or self-nesting nested
    /// graph, or appends the checks of every node of the nested graph.
    ::Tarn::Plotweaver::Graph::ContentValidation Validate() override;
    /// Stores the graph, starts the nested graph (unless it is missing or nests itself) and refreshes
    /// the outlets.
    void OnGraphStarted(VignetteData::VignetteGraph& playing) override;
    /// Plays the nested graph; every node of it receives `input` when `input` is set.
    void Enter(const std::any& input) override;
    /// Steps the nested graph.
    void Update() override;
    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }

    void OnAfterLoad() override { RefreshRule(); }
    void OnBeforeSave() override { RefreshRule(); }

    /// The first loop of graphs nesting one another that `graph` leads into, through the subgraph
    /// nodes reachable from each graph's Entry or listed in its allNodes: [G0, G1, ..., G0], or empty.
    static std::vector<VignetteData::VignetteGraph*> FindNestingCycle(VignetteData::VignetteGraph& graph);
    /// "A > B > A".
    static std::string DescribeChain(const std::vector<VignetteData::VignetteGraph*>& chain);

private:
    void RefreshRule();
    void OnSubgraphFinished(int nextNode);
    // Leaves without playing the nested graph: output 0 when there is one, otherwise the graph ends.
    void LeaveUnplayed();

    int _outputCount = 0;
    std::shared_ptr<Runtime::SubgraphPlayer> _player;
    std::unordered_map<int, int> _outletMap;
    std::vector<Engine::Ref<OutletNode>> outlets_;
    // Set at graph start when the nested graph leads into a nesting loop: the chain, for messages.
    std::string nestingCycle_;
};

} // namespace Tarn::Plotweaver::Nodes
