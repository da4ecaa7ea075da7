/*
 * Lays out and draws a tree row by row in depth-first order. DrawNode draws a node's row and then
 * recurses into its children if it is expanded, while the shared _nextDrawY cursor moves down one
 * row each time. The recursions follow Children unchecked, so the tree must hold no null entries
 * or cycles.
 */
#include "gui/HierarchyView.h"

#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Tarn::Core::ImmediateGui
{

using Engine::Gui;
using Engine::Rect;
using Engine::Vector2;

HierarchyView::Node::Node(std::string name, std::any obj) : DisplayName(std::move(name)), objData(std::move(obj)) {}

HierarchyView::Node::Node(std::string name, SelectCallback onSelect, std::any obj)
    : DisplayName(std::move(name)), objData(std::move(obj)), OnSelect(std::move(onSelect))
{
}

void HierarchyView::Node::AddChild(std::shared_ptr<Node> node)
{
    // Duplicates are judged by pointer, so separate nodes with the same name can both be added.
    if (std::find(Children.begin(), Children.end(), node) == Children.end())
        Children.push_back(std::move(node));
}

int HierarchyView::Node::GetTotalCount() const
{
    int count = 0;
    // Collapsed branches count too: two children, one with three leaves, give 5.
    for (const auto& child : Children)
        count += 1 + child->GetTotalCount();
    return count;
}

HierarchyView::HierarchyView(std::string rootName) : _root(std::make_shared<Node>(std::move(rootName)))
{
    // Otherwise the first draw would show the root row alone.
    _root->Expanded = true;
}

float HierarchyView::GetNodeHeight(const Node& node) const
{
    float height = NODE_HEIGHT;
    if (node.Expanded)
        for (const auto& child : node.Children)
            height += GetNodeHeight(*child);
    return height;
}

void HierarchyView::Draw(const Rect& rect, bool bDrawLines)
{
    _container = rect;
    _nextDrawY = rect.y;
    const std::shared_ptr<Node> root = _root;
    DrawNode(*root, INDENT, bDrawLines);
}

Rect HierarchyView::DrawNodeButton(Node& node, float indent)
{
    const Rect row(indent, _nextDrawY, _container.width - indent - EDGE_SPACE, NODE_HEIGHT);
    const Rect toggle(row.x + 5, row.y + 1, 21, 18);
    // For a container 300 wide and an indent of 30, the row spans 30 to 270, the toggle 35 to 56
    // and the name 61 to 270.
    const float nameX = toggle.xMax() + 5;
    const Rect name(nameX, row.y, row.xMax() - nameX, row.height);
    const bool leaf = node.Children.empty();
    if (!leaf && Gui::Button(toggle, node.Expanded ? "-" : "+"))
        node.Expanded = !node.Expanded;
    const Engine::GuiStyle& style = leaf && node.OnSelect ? Gui::Skin().button : Gui::Skin().label;
    if (Gui::Button(name, node.DisplayName, style) && node.OnSelect)
        node.OnSelect(node);
    _nextDrawY += NODE_HEIGHT;
    return toggle;
}

void HierarchyView::DrawNode(Node& node, float indent, bool lines)
{
    const Rect toggle = DrawNodeButton(node, indent);
    // Tested after the row is drawn, so a toggle click or a callback's change counts at once.
    if (!node.Expanded || node.Children.empty())
        return;
    const float x = toggle.center().x;
    // Index loop over a held child: a select callback may change the tree.
    for (std::size_t i = 0; i < node.Children.size(); ++i)
    {
        const std::shared_ptr<Node> child = node.Children[i];
        // The cursor still stands at the child's top here, so adding 10 hits the middle of its
        // row.
        if (lines)
            ImmediateGuiUtils::DrawLine(Vector2(x, _nextDrawY + 10), Vector2(x + EDGE_SPACE, _nextDrawY + 10),
                                        Engine::Color::Gray());
        DrawNode(*child, indent + INDENT, lines);
    }
    // With the parent's row at 0 and two leaves, the cursor ends at 60 and the line runs from 20
    // to 50.
    if (lines)
        ImmediateGuiUtils::DrawLine(Vector2(x, toggle.center().y + 10), Vector2(x, _nextDrawY - 10),
                                    Engine::Color::Gray());
}

} // namespace Tarn::Core::ImmediateGui
