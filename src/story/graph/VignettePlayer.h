#pragma once
// VignettePlayer: the minimal player of a story graph. StartVignette collects the graph's nodes,
// tells them the graph starts and enters the entry node; from then on the nodes drive it through
// the SetNextNode callback it installs on each. It has no per-frame step (the script player
// component is the one that plays graphs frame by frame).
//
// Transition (SetNode): the node left is exited and its value handed to the node entered; the new
// node's NodeID becomes the graph's CurrentNode and is appended to its VisitedNodes. A node that
// moves on inside Enter queues the next transition, which runs once the running one returned (see
// TransitionQueue); past TransitionBudget::StepLimit transitions within one outside call the player
// logs an error and ends the graph instead of entering the node.

#include "story/graph/SetVignetteNode.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <memory>
#include <string_view>

namespace Tarn::Plotweaver::Runtime
{

class VignettePlayer
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.Runtime.VignettePlayer";

    VignettePlayer();
    virtual ~VignettePlayer();
    VignettePlayer(const VignettePlayer&) = delete;
    VignettePlayer& operator=(const VignettePlayer&) = delete;

    /// A graph is set.
    bool IsPlaying() const noexcept { return graph.IsSet(); }

    /// Starts `toPlay`. Not refused while another graph plays: that one is not ended, and its
    /// current node is exited by the first transition of the new graph.
    void StartVignette(VignetteData::VignetteGraph& toPlay);

protected:
    /// The transition, installed as every entered node's SetNextNode; nullptr ends the graph.
    /// Throws VignetteRuntimeException when no graph is playing.
    virtual void SetNode(VignetteData::VignetteNode* newNode);
    /// Ends the graph (OnGraphEnded on every node), exits the current node and becomes idle.
    virtual void EndVignette();

    Engine::Ref<VignetteData::VignetteGraph> graph;
    Engine::Ref<VignetteData::VignetteNode> currentNode;

private:
    // Nodes keep their callback after the player is gone; it then does nothing.
    std::shared_ptr<VignettePlayer*> self_;
    VignetteData::SetVignetteNode transition_;
    TransitionBudget budget_;
};

} // namespace Tarn::Plotweaver::Runtime
