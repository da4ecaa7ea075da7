#pragma once
// SubgraphPlayer: plays the nested graph of a subgraph node and reports the node it ended on.
// Unlike the other players it records a node in the graph's VisitedNodes when it leaves it (-1 for
// the first step), so the node it ends on is not recorded. Created per visit and never restarted.
//
// Own it through std::shared_ptr (std::make_shared): while a transition or the finished callback
// runs, the player keeps itself alive, so the callback may replace the owner's pointer to it.

#include "story/graph/SetVignetteNode.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <any>
#include <functional>
#include <memory>
#include <string_view>

namespace Tarn::Plotweaver::Runtime
{

/// Told the NodeID of the node the nested graph ended on (-1 when it entered none).
using GraphExecutionFinished = std::function<void(int nodeId)>;

class SubgraphPlayer : public std::enable_shared_from_this<SubgraphPlayer>
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.Runtime.SubgraphPlayer";

    explicit SubgraphPlayer(VignetteData::VignetteGraph& graph);
    SubgraphPlayer(const SubgraphPlayer&) = delete;
    SubgraphPlayer& operator=(const SubgraphPlayer&) = delete;

    void Start() { Start(std::any()); }
    /// Collects and starts the graph, then enters its entry. When `data` is set every node entered
    /// receives it as input; otherwise each gets the Exit value of the node before it.
    void Start(std::any data);
    /// Replaces the finished callback, then Start(data).
    void Start(std::any data, GraphExecutionFinished onFinished);
    /// Steps the current node while playing.
    void Update();
    /// Calls the finished callback with the current node's NodeID, then exits that node. The
    /// callback runs first, and the exit is queued behind the transitions it asked for, so whatever
    /// it starts completes before the last node is exited. The nested graph is not ended (no
    /// OnGraphEnded).
    void Stop();
    /// From Start until Stop.
    bool IsPlaying() const noexcept { return isPlaying_; }

private:
    // The transition, installed as every entered node's SetNextNode; nullptr stops.
    void SetNextNode(VignetteData::VignetteNode* nextNode);
    int CurrentId() const;
    // The end of Stop: exits the last node and stops playing.
    void Finish();

    std::any _graphData;
    Engine::Ref<VignetteData::VignetteNode> _current;
    const Engine::Ref<VignetteData::VignetteGraph> _graph;
    GraphExecutionFinished _onFinishedCallback;
    bool isPlaying_ = false;
    VignetteData::SetVignetteNode transition_;
    std::shared_ptr<const TransitionQueue::Transition> finish_;
    TransitionBudget budget_;
};

} // namespace Tarn::Plotweaver::Runtime
