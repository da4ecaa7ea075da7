#include "editor/TreeLayoutNodeArranger.h"

#include <deque>
#include <vector>

namespace Tarn::Plotweaver::Graph::Layout
{

TreeLayoutNodeArranger::TreeLayoutNodeArranger(const Config::GraphVisualConfig& visuals, int rootID)
    : visuals_(visuals), rootID_(rootID)
{
    TreeNode& root = nodes_[rootID];
    root.hasParent = true;
    root.parent = -1;
}

TreeLayoutNodeArranger::TreeNode* TreeLayoutNodeArranger::Find(int id)
{
    const auto found = nodes_.find(id);
    return found != nodes_.end() && found->second.view != nullptr ? &found->second : nullptr;
}

void TreeLayoutNodeArranger::AddNode(int id, NodeViewState& state, std::vector<int> children)
{
    TreeNode& node = nodes_[id];
    node.view = &state;
    node.children.clear();
    for (int child : children)
    {
        // An empty output (-1) can be claimed once like an index; it is skipped wherever children are walked.
        TreeNode& entry = nodes_[child];
        if (entry.hasParent)
            continue;
        entry.hasParent = true;
        entry.parent = id;
        nodes_[id].children.push_back(child);
    }
}

void TreeLayoutNodeArranger::GenerateLayout(const Engine::Rect& container)
{
    TreeNode* root = Find(rootID_);
    if (root == nullptr)
        return;
    const float column = visuals_.NodeWidth + visuals_.NodeXSpace;
    root->view->Position = {column, container.height * 0.5f - visuals_.NodeHeight * 0.5f};
    depths_.assign(1, rootID_);
    std::deque<int> queue{rootID_};
    std::vector<TreeNode*> unplaced;
    while (!queue.empty())
    {
        const TreeNode& parent = nodes_[queue.front()];
        queue.pop_front();
        unplaced.clear();
        std::vector<int> placedIds;
        for (int child : parent.children)
            if (TreeNode* node = child == -1 ? nullptr : Find(child); node != nullptr && !node->placed)
            {
                unplaced.push_back(node);
                placedIds.push_back(child);
            }
        const Engine::Vector2 corner = parent.view->Position;
        const float s = static_cast<float>(unplaced.size());
        for (std::size_t k = 0; k < unplaced.size(); ++k)
        {
            const float h = static_cast<float>(k) - (s - 1.0f) * 0.5f;
            unplaced[k]->view->Position = {corner.x + column,
                                           corner.y + h * visuals_.NodeHeight + h * visuals_.NodeYSpace};
            unplaced[k]->placed = true;
            depths_.push_back(placedIds[k]);
            queue.push_back(placedIds[k]);
        }
    }
    SpaceNodes(rootID_);
}

Engine::Rect TreeLayoutNodeArranger::GetSubtreeBounds(int id)
{
    TreeNode* top = Find(id);
    if (top == nullptr)
        return {};
    if (!top->boundsDirty)
        return top->bounds;
    // Post-order without recursion, so that a long chain of nodes cannot exhaust the stack; only
    // subtrees whose bounds changed are visited.
    stack_.assign(1, id);
    while (!stack_.empty())
    {
        TreeNode& node = nodes_[stack_.back()];
        bool waiting = false;
        for (int child : node.children)
            if (TreeNode* below = child == -1 ? nullptr : Find(child); below != nullptr && below->boundsDirty)
            {
                stack_.push_back(child);
                waiting = true;
            }
        if (waiting)
            continue;
        stack_.pop_back();
        Engine::Rect bounds = node.view->GetRect();
        for (int child : node.children)
            if (const TreeNode* below = child == -1 ? nullptr : Find(child))
                bounds = Engine::Rect::Union(bounds, below->bounds);
        node.bounds = bounds;
        node.boundsDirty = false;
    }
    return top->bounds;
}

void TreeLayoutNodeArranger::SpaceNodes(int rootIndex)
{
    GetSubtreeBounds(rootIndex);
    passesRun_ = 0;
    bool moved = true;
    while (moved && passesRun_ < SPACING_ITERATIONS)
    {
        ++passesRun_;
        moved = false;
        for (int id : depths_)
        {
            TreeNode& node = nodes_[id];
            if (node.settled)
                continue;
            if (SpaceChildren(id))
                moved = true;
            else
                node.settled = true;
        }
    }
    GetSubtreeBounds(rootIndex);
}

bool TreeLayoutNodeArranger::SpaceChildren(int id)
{
    std::vector<int> children;
    for (int child : nodes_[id].children)
        if (child != -1 && Find(child) != nullptr)
            children.push_back(child);
    const float space = visuals_.NodeYSpace;
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j)
        {
            const Engine::Rect a = GetSubtreeBounds(children[i]);
            const Engine::Rect b = GetSubtreeBounds(children[j]);
            if (a.yMax() - b.yMin() < -space * 0.5f)
                continue;
            const float d = (a.yMax() - b.yMin()) * 0.5f + space;
            for (std::size_t k = 0; k <= i; ++k)
                MoveSubtree(children[k], {0.0f, -d});
            for (std::size_t k = j; k < children.size(); ++k)
                MoveSubtree(children[k], {0.0f, d});
            GetSubtreeBounds(children[i]);
            GetSubtreeBounds(children[j]);
            return true;
        }
    return false;
}

void TreeLayoutNodeArranger::MoveSubtree(int id, Engine::Vector2 move)
{
    TreeNode* top = Find(id);
    if (top == nullptr)
        return;
    stack_.assign(1, id);
    while (!stack_.empty())
    {
        TreeNode& node = nodes_[stack_.back()];
        stack_.pop_back();
        node.view->Position += move;
        node.boundsDirty = true;
        for (int child : node.children)
            if (child != -1 && Find(child) != nullptr)
                stack_.push_back(child);
    }
    // The subtrees above changed shape: their bounds and their spacing are due again.
    for (int up = top->parent; up != -1;)
    {
        TreeNode* node = Find(up);
        if (node == nullptr)
            break;
        node->boundsDirty = true;
        node->settled = false;
        up = node->parent;
    }
}

} // namespace Tarn::Plotweaver::Graph::Layout
