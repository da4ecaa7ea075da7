#pragma once
// VignetteGraph: a story graph asset (authoring menu "Script/Vignette", default file name
// "NewVignette.asset"). It stores the entry node and the list of its nodes; a graph and its nodes
// live in one asset file. The asset is shared by every play: its run-time members (CurrentNode,
// VisitedNodes) are reset when a player starts it, so it plays under one player at a time.

#include "platform/core/TypeInfo.h"
#include "story/graph/VignetteNode.h"
#include "story/graph/VisitHistory.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Tarn::Plotweaver::VignetteData
{

class VignetteGraph : public Engine::Object
{
    TARN_OBJECT(VignetteGraph, Engine::Object, "Tarn.Plotweaver.VignetteData.VignetteGraph")

public:
    // --- Persisted ---------------------------------------------------------------------------
    /// The first node to play.
    Engine::Ref<VignetteNode> Entry;
    /// Written by the authoring tool; nothing at run time reads it.
    int SaveFormatVersion = 0;
    /// Project path of the asset; the graph editor shows it as its title.
    std::string VignettePath;
    /// Asset GUID; nothing at run time reads it.
    std::string VignetteGUID;
    /// The graph's nodes. Rebuilt by CollectConnectedNodes whenever a player starts the graph, so
    /// while it plays it holds exactly the nodes reachable from Entry, in breadth-first order.
    std::vector<Engine::Ref<VignetteNode>> allNodes;

    // --- Run time --------------------------------------------------------------------------
    /// NodeID of the node being played; -1 when none.
    int CurrentNode = -1;
    /// NodeIDs recorded by the player while the graph plays (RecordVisit), oldest first; cleared when it
    /// starts, kept after it ends. A graph that loops keeps the last MaxVisitedNodes.
    VisitHistory VisitedNodes;
    static constexpr std::size_t MaxVisitedNodes = VisitHistory::Capacity;

    /// Appends to VisitedNodes, dropping the oldest entry when it holds MaxVisitedNodes.
    void RecordVisit(int nodeId);

    /// Rebuilds allNodes: every node reachable from Entry through Children, each once, in
    /// breadth-first order with Entry first. Cycles and empty outputs are harmless.
    virtual void CollectConnectedNodes();
    /// Resets the run-time members, then calls OnGraphStarted on every node of allNodes in order.
    void OnBeforeGraphStart();
    /// Resets CurrentNode, then calls OnGraphEnded on every node of allNodes in order.
    void OnGraphEnded();

    /// Position of the node in allNodes (by identity); -1 when absent.
    int GetIndex(const VignetteNode* node) const;
    /// The chain from Entry to the node, Entry first, each step through the first node of allNodes
    /// that lists the next among its Children; nothing when the node is not in allNodes.
    std::optional<std::vector<VignetteNode*>> GetPath(const VignetteNode* node) const;
    /// True when any node takes time; collects the nodes first when allNodes is empty. An empty entry
    /// or a node failing with a null-reference error logs "There was a problem with the VignetteNode of
    /// type {0}." and throws NullReferenceException "There was a problem with an VignetteNode.".
    bool TakesTime();
    /// Nodes whose kind is `type` or derives from it, in allNodes order (collected first when empty).
    /// Without `inherit`, and when `type` is a class, only nodes of exactly that kind.
    std::vector<VignetteNode*> GetNodesOfType(const Engine::TypeInfo& type, bool inherit);
    /// A copy of allNodes.
    std::vector<Engine::Ref<VignetteNode>> GetAllNodes() const { return allNodes; }

private:
    // Each collection marks the nodes it reaches with a new stamp, so membership costs no lookup.
    static inline std::uint64_t collectStamp_ = 0;
};

} // namespace Tarn::Plotweaver::VignetteData
