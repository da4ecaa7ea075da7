#pragma once
// NodeView: draws one node inside its GUI window (window-local rectangles): a title row, the body in
// rows, and the pins of its outputs. The editor picks the view class by the node's type through the
// NodeViewAttribute on view classes (NodeEditViewAttribute for the view drawn while the node is
// being edited), falling back to its default view. Views are made through the type registry, so
// every view class is a registered type.

#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::Graph
{
class GraphEditor;
}

namespace Tarn::Plotweaver::Graph::NodeViews
{

enum class NodeViewOutputState
{
    Add = 0,
    Empty = 1,
    Set = 2,
    /// Draws no connection.
    Hidden = 3,
};

struct NodeViewOutput
{
    /// The output pin, window-local.
    Engine::Rect Position;
    NodeViewOutputState State = NodeViewOutputState::Add;
};

/// On a view class: the node type it draws. A view class without one of its own has its base class's.
class NodeViewAttribute : public Engine::Attribute
{
public:
    explicit NodeViewAttribute(const Engine::TypeInfo& nodeType_) : nodeType(&nodeType_) {}
    const Engine::TypeInfo* nodeType;
};

/// On an edit-view class: the node type it edits.
class NodeEditViewAttribute : public Engine::Attribute
{
public:
    explicit NodeEditViewAttribute(const Engine::TypeInfo& nodeType_) : nodeType(&nodeType_) {}
    const Engine::TypeInfo* nodeType;
};

class NodeView : public Engine::Object
{
    TARN_OBJECT(NodeView, Engine::Object, "Tarn.Plotweaver.Graph.NodeViews.NodeView")

public:
    /// Width of the input and output columns as a fraction of the node width.
    static constexpr float PIN_RATIO = 0.066f;

    Engine::Ref<Engine::Object> Target;
    GraphEditor* graphEditor = nullptr;
    std::string displayName = "---";
    std::vector<NodeViewOutput> Outputs;

    Engine::Rect titleRect;
    Engine::Rect outputRect;
    Engine::Rect inputRect;
    Engine::Rect bodyRect;
    Engine::Rect idRect;
    Engine::Rect NextRow;

    /// Fully transparent: no background box.
    virtual Engine::Color DefaultColor() const { return Engine::Color(0.0f, 0.0f, 0.0f, 0.0f); }
    virtual void StoreRects(const Engine::Rect& rect);
    virtual void DrawTitle();
    virtual void Draw(const Engine::Rect& rect);
    /// `children` are the node indices of the node's outputs (-1 for none).
    virtual void DrawOutputs(const std::vector<int>& children);
    virtual std::string GetConnectionLabel(int c) const;

    /// The height of "W" in the default label style at width 500, measured once for every view.
    static float RowHeight();
    /// NextRow, then NextRow moves down by its height.
    Engine::Rect GetNextRow();
    /// Each field as a black label on its own row.
    void DrawRows(std::initializer_list<std::string_view> fields);
    void Initialize(std::string name, Engine::Object* target);
    static std::string DefaultConnectionLabel(int c) { return std::to_string(c); }

    /// Forgets the measured row height (after the text metrics change).
    static void ResetRowHeight() { rowHeight = -1.0f; }

private:
    static inline float rowHeight = -1.0f;
};

/// Drawn instead of the node's ordinary view while the node is selected in the edit state.
class NodeEditView : public NodeView
{
    TARN_OBJECT(NodeEditView, NodeView, "Tarn.Plotweaver.Graph.NodeViews.NodeEditView")

public:
    /// Abstract: only its subclasses are made.
    ~NodeEditView() override = 0;
};

} // namespace Tarn::Plotweaver::Graph::NodeViews
