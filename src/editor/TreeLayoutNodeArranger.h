#pragma once
// TreeLayoutNodeArranger: lays a graph out as a left-to-right tree. The root goes in the first
// column, each node's children one column further right, stacked and centred on their parent; then
// sibling subtrees are pushed apart, pass after pass, until none overlap (at most SPACING_ITERATIONS
// passes). Graphs with cycles and shared children are laid out as their breadth-first spanning tree:
// a node belongs to the first node, in AddNode order, that lists it. Only the Position of the given
// view states changes; nodes the root does not reach keep theirs.
//
// Subtree bounds are cached and recomputed only above a moved subtree, a move costs the height of the
// tree rather than the size of the subtree, and a node whose children's subtrees have not changed
// since its last check that moved nothing is not checked again: the result is that of checking every
// node every pass, at a cost that stays near linear.

#include "editor/GraphViewState.h"
#include "editor/GraphVisualConfig.h"
#include "platform/math/Rect.h"

#include <vector>

namespace Tarn::Plotweaver::Graph::Layout
{

class TreeLayoutNodeArranger
{
public:
    static constexpr int SPACING_ITERATIONS = 2150;

    TreeLayoutNodeArranger(const Config::GraphVisualConfig& visuals, int rootID);

    /// `children` are node indices, -1 for an empty output; a child already placed in the tree stays
    /// where it is.
    void AddNode(int id, NodeViewState& state, std::vector<int> children);
    void GenerateLayout(const Engine::Rect& container);

    /// The rectangle covering the node and its layout subtree (graph space).
    Engine::Rect GetSubtreeBounds(int id);
    /// Number of spacing passes the last layout ran.
    int PassesRun() const noexcept { return passesRun_; }

private:
    // Moving a subtree adds to its root's offset instead of to every node below it; the offsets are
    // added into the positions when the layout ends. A node's cached bounds are in its parent's frame:
    // its own offset included, those of the nodes above it not (siblings share that frame, and
    // spacing compares only siblings).
    struct TreeNode
    {
        NodeViewState* view = nullptr;
        int parent = -1;
        bool hasParent = false;
        /// As added (-1 for empty outputs).
        std::vector<int> children;
        /// The children that are nodes of the layout, in order.
        std::vector<int> kids;
        Engine::Vector2 offset;
        Engine::Rect bounds;
        /// Set for the node and every node above when a subtree below moves.
        bool boundsDirty = true;
        // SpaceChildren found nothing to move, and no child subtree has changed since.
        bool settled = false;
        bool placed = false;
    };

    void SpaceNodes(int rootIndex);
    bool SpaceChildren(int id);
    void MoveSubtree(int id, Engine::Vector2 move);
    /// The bounds in the node's parent's frame.
    const Engine::Rect& FrameBounds(int id);
    /// Adds every offset into the positions, root down.
    void ApplyOffsets();
    TreeNode* Find(int id);
    TreeNode& Slot(int id);

    const Config::GraphVisualConfig& visuals_;
    int rootID_;
    std::vector<TreeNode> nodes_;
    /// Every placed node, in placement order (the root first).
    std::vector<int> depths_;
    int passesRun_ = 0;
    std::vector<int> stack_;
};

} // namespace Tarn::Plotweaver::Graph::Layout
