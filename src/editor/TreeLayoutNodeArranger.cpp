/*
 * Places the nodes reachable from a root, then opens gaps between crowded sibling subtrees.
 * AddNode settles which node owns a child, GenerateLayout writes first positions breadth first,
 * and SpaceNodes repeats SpaceChildren over the placed nodes until a pass moves nothing or the
 * pass limit is reached. Meanwhile moves are held as offsets on subtree roots, FrameBounds
 * combines them with the positions on demand, and ApplyOffsets folds them into the view states at
 * the end. Nodes must be added before GenerateLayout, and their view states must stay alive, since
 * only their addresses are held.
 */
#include "editor/TreeLayoutNodeArranger.h"

#include <deque>
#include <vector>

namespace Tarn::Plotweaver::Graph::Layout
{

namespace
{
Engine::Rect Shifted(Engine::Rect rect, Engine::Vector2 move)
{
    rect.x += move.x;
    rect.y += move.y;
    return rect;
}
} // namespace

TreeLayoutNodeArranger::TreeLayoutNodeArranger(const Config::GraphVisualConfig& visuals, int rootID)
    : visuals_(visuals), rootID_(rootID)
{
    // Marking the root as already owned stops an edge that leads back to it from making it a
    // child, so its parent stays -1 and the upward walk in MoveSubtree ends there.
    if (rootID >= 0)
        Slot(rootID).hasParent = true;
}

TreeLayoutNodeArranger::TreeNode& TreeLayoutNodeArranger::Slot(int id)
{
    const auto index = static_cast<std::size_t>(id);
    // Growing the table can move it and invalidate references from earlier calls, which is why
    // AddNode looks its slot up again each time.
    if (index >= nodes_.size())
        nodes_.resize(index + 1);
    return nodes_[index];
}

TreeLayoutNodeArranger::TreeNode* TreeLayoutNodeArranger::Find(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size())
        return nullptr;
    TreeNode& node = nodes_[static_cast<std::size_t>(id)];
    // A slot without a view was only named, as a child or as the root, and does not count as a
    // node.
    return node.view != nullptr ? &node : nullptr;
}

void TreeLayoutNodeArranger::AddNode(int id, NodeViewState& state, std::vector<int> children)
{
    if (id < 0)
        return;
    Slot(id).view = &state;
    Slot(id).children.clear();
    for (int child : children)
    {
        // An empty output (-1) is skipped wherever children are walked, so it need not be claimed.
        if (child < 0 || Slot(child).hasParent)
            continue;
        Slot(child).hasParent = true;
        Slot(child).parent = id;
        Slot(id).children.push_back(child);
    }
}

void TreeLayoutNodeArranger::GenerateLayout(const Engine::Rect& container)
{
    TreeNode* root = Find(rootID_);
    if (root == nullptr)
        return;
    for (TreeNode& node : nodes_)
    {
        // Filtered here rather than in AddNode, because a child may be listed before it is added
        // itself.
        node.kids.clear();
        for (int child : node.children)
            if (Find(child) != nullptr)
                node.kids.push_back(child);
    }
    const float column = visuals_.NodeWidth + visuals_.NodeXSpace;
    root->view->Position = {column, container.height * 0.5f - visuals_.NodeHeight * 0.5f};
    depths_.assign(1, rootID_);
    std::deque<int> queue{rootID_};
    std::vector<int> unplaced;
    while (!queue.empty())
    {
        const TreeNode& parent = nodes_[static_cast<std::size_t>(queue.front())];
        queue.pop_front();
        unplaced.clear();
        for (int child : parent.kids)
            if (!nodes_[static_cast<std::size_t>(child)].placed)
                unplaced.push_back(child);
        const Engine::Vector2 corner = parent.view->Position;
        const float s = static_cast<float>(unplaced.size());
        for (std::size_t k = 0; k < unplaced.size(); ++k)
        {
            TreeNode& node = nodes_[static_cast<std::size_t>(unplaced[k])];
            // Centres the row numbers on zero: two children get -0.5 and 0.5, three get -1, 0 and
            // 1. With a height of 60 and a space of 20, two children sit 40 above and 40 below the
            // parent's corner, leaving a gap of 20.
            const float h = static_cast<float>(k) - (s - 1.0f) * 0.5f;
            node.view->Position = {corner.x + column, corner.y + h * visuals_.NodeHeight + h * visuals_.NodeYSpace};
            node.placed = true;
            depths_.push_back(unplaced[k]);
            queue.push_back(unplaced[k]);
        }
    }
    SpaceNodes(rootID_);
}

const Engine::Rect& TreeLayoutNodeArranger::FrameBounds(int id)
{
    TreeNode& top = nodes_[static_cast<std::size_t>(id)];
    if (!top.boundsDirty)
        return top.bounds;
    // Post-order without recursion, so that a long chain of nodes cannot exhaust the stack; only
    // subtrees whose bounds changed are visited.
    stack_.assign(1, id);
    while (!stack_.empty())
    {
        TreeNode& node = nodes_[static_cast<std::size_t>(stack_.back())];
        bool waiting = false;
        for (int child : node.kids)
            if (nodes_[static_cast<std::size_t>(child)].boundsDirty)
            {
                stack_.push_back(child);
                waiting = true;
            }
        // A node with due kids stays on the stack below them and is visited again once their
        // bounds are ready.
        if (waiting)
            continue;
        stack_.pop_back();
        Engine::Rect bounds = node.view->GetRect();
        for (int child : node.kids)
            bounds = Engine::Rect::Union(bounds, nodes_[static_cast<std::size_t>(child)].bounds);
        // Neither the view's rectangle nor the kids' bounds include this node's own offset, so the
        // union is shifted once as a whole.
        node.bounds = Shifted(bounds, node.offset);
        node.boundsDirty = false;
    }
    return top.bounds;
}

Engine::Rect TreeLayoutNodeArranger::GetSubtreeBounds(int id)
{
    return Find(id) != nullptr ? FrameBounds(id) : Engine::Rect();
}

void TreeLayoutNodeArranger::SpaceNodes(int rootIndex)
{
    FrameBounds(rootIndex);
    passesRun_ = 0;
    bool moved = true;
    while (moved && passesRun_ < SPACING_ITERATIONS)
    {
        ++passesRun_;
        moved = false;
        // Parents come before their children here, so spreading a deeper subtree can make an
        // already checked parent due again; the next pass picks it up.
        for (int id : depths_)
        {
            TreeNode& node = nodes_[static_cast<std::size_t>(id)];
            if (node.settled)
                continue;
            if (SpaceChildren(id))
                moved = true;
            else
                node.settled = true;
        }
    }
    ApplyOffsets();
    // With the offsets back at zero, every placed node's frame is graph space, so GetSubtreeBounds
    // can return these cached bounds directly.
    FrameBounds(rootIndex);
}

bool TreeLayoutNodeArranger::SpaceChildren(int id)
{
    const std::vector<int>& children = nodes_[static_cast<std::size_t>(id)].kids;
    const float space = visuals_.NodeYSpace;
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j)
        {
            const float aMax = FrameBounds(children[i]).yMax();
            const float bMin = FrameBounds(children[j]).yMin();
            if (aMax - bMin < -space * 0.5f)
                continue;
            // Leaves a gap of twice the space, split evenly between both sides. With a space of
            // 20, an upper edge of 80 under a lower edge of 100 gives 10 + 20 = 30, and moving
            // both sides by 30 turns the overlap of 20 into a gap of 40.
            const float d = (aMax - bMin) * 0.5f + space;
            for (std::size_t k = 0; k <= i; ++k)
                MoveSubtree(children[k], {0.0f, -d});
            for (std::size_t k = j; k < children.size(); ++k)
                MoveSubtree(children[k], {0.0f, d});
            // Only the first crowded pair is handled per call, since the move changes the bounds
            // that later pairs depend on; the rest wait for the next pass.
            return true;
        }
    return false;
}

void TreeLayoutNodeArranger::MoveSubtree(int id, Engine::Vector2 move)
{
    TreeNode* top = Find(id);
    if (top == nullptr)
        return;
    top->offset += move;
    // Clean bounds already contain the offset and can just be shifted; due ones will pick it up
    // when FrameBounds recomputes them.
    if (!top->boundsDirty)
        top->bounds = Shifted(top->bounds, move);
    // The subtrees above changed shape: their bounds and their spacing are due again. A node above
    // that is already due has every node above it due too.
    for (int up = top->parent; up >= 0;)
    {
        TreeNode& node = nodes_[static_cast<std::size_t>(up)];
        // Both flags count: a node can be settled while its own bounds are still due, and stopping
        // there would leave it unchecked after this move.
        if (node.boundsDirty && !node.settled)
            break;
        node.boundsDirty = true;
        node.settled = false;
        up = node.parent;
    }
}

void TreeLayoutNodeArranger::ApplyOffsets()
{
    // Breadth first from the root, each node's offset passed on to its subtree.
    std::vector<Engine::Vector2> carried(nodes_.size());
    for (int id : depths_)
    {
        TreeNode& node = nodes_[static_cast<std::size_t>(id)];
        // If a child has offset -30 and its own child 10, the child moves by -30 and passes that
        // on, so the grandchild moves by -20.
        const Engine::Vector2 total = carried[static_cast<std::size_t>(id)] + node.offset;
        node.view->Position += total;
        for (int child : node.kids)
            carried[static_cast<std::size_t>(child)] = total;
        node.offset = {};
        node.boundsDirty = true;
    }
}

} // namespace Tarn::Plotweaver::Graph::Layout
