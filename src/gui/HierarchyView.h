#pragma once
// HierarchyView: an indented tree of named rows (20 px each, 30 px of indent a level) with expand
// toggles, and optionally grey connector lines. The root row is drawn too. A leaf with a select
// callback shows its name as a button; clicking a name calls the node's callback.

#include "platform/math/Rect.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarn::Core::ImmediateGui
{

class HierarchyView
{
public:
    static constexpr float NODE_HEIGHT = 20;
    static constexpr float INDENT = 30;
    static constexpr float EDGE_SPACE = 30;

    class Node
    {
    public:
        using SelectCallback = std::function<void(Node&)>;

        explicit Node(std::string name, std::any obj = {});
        Node(std::string name, SelectCallback onSelect, std::any obj);

        /// Appends `node` unless it is already a child.
        void AddChild(std::shared_ptr<Node> node);
        void Clear() { Children.clear(); }
        /// Every descendant, this node excluded.
        int GetTotalCount() const;

        std::string DisplayName;
        std::any objData;
        std::string FullPath;
        std::vector<std::shared_ptr<Node>> Children;
        bool Expanded = false;
        SelectCallback OnSelect;
    };

    HierarchyView() : HierarchyView("root") {}
    explicit HierarchyView(std::string rootName);

    void AddNode(std::shared_ptr<Node> node) { _root->AddChild(std::move(node)); }
    void Clear() { _root->Clear(); }
    bool HasChildren() const { return !_root->Children.empty(); }
    int ChildCount() const { return _root->GetTotalCount(); }
    float GetDrawHeight() const { return GetNodeHeight(*_root); }
    /// 20 for a collapsed node or a leaf, else 20 plus its children's heights.
    float GetNodeHeight(const Node& node) const;
    /// Draws the tree from the top of `rect`, rows as wide as it less their indent and 30.
    void Draw(const Engine::Rect& rect, bool bDrawLines);

private:
    Engine::Rect DrawNodeButton(Node& node, float indent);
    void DrawNode(Node& node, float indent, bool lines);

    Engine::Rect _container;
    float _nextDrawY = 10;
    std::shared_ptr<Node> _root;
};

} // namespace Tarn::Core::ImmediateGui
