#pragma once
// A graph editor over a small test graph, drawn every GUI pass of a fixture world and stepped every
// frame: tests click, drag and type through the GUI's input queue and check the editor's state, the
// selection and the view data.

#include "support/GuiFixture.h"

#include "editor/GraphEditor.h"
#include "editor/GraphEditorState.h"
#include "editor/NodeSelectionManager.h"
#include "editor/NodeView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Testing
{

/// A node of the test graph: its output count decides its view's pins.
class EditorTestNode : public Engine::Object
{
    TARN_OBJECT(EditorTestNode, Engine::Object, "Testing.EditorTestNode")

public:
    int outputs = 1;
    /// Makes the view's Draw throw (a broken node).
    bool breaks = false;
};

/// A kind derived from the test node, without a view of its own.
class EditorTestSubNode : public EditorTestNode
{
    TARN_OBJECT(EditorTestSubNode, EditorTestNode, "Testing.EditorTestSubNode")
};

/// Drawn for a selected test node in the edit state: a label "editing".
class EditorTestEditView : public Tarn::Plotweaver::Graph::NodeViews::NodeEditView
{
    TARN_OBJECT(EditorTestEditView, Tarn::Plotweaver::Graph::NodeViews::NodeEditView, "Testing.EditorTestEditView")

public:
    void Draw(const Engine::Rect& rect) override;
};

/// One pin per output, 16 px rows under the title, on the node's right edge.
class EditorTestNodeView : public Tarn::Plotweaver::Graph::NodeViews::NodeView
{
    TARN_OBJECT(EditorTestNodeView, Tarn::Plotweaver::Graph::NodeViews::NodeView, "Testing.EditorTestNodeView")

public:
    void StoreRects(const Engine::Rect& rect) override;
    void Draw(const Engine::Rect& rect) override;
};

class TestGraphEditor : public Tarn::Plotweaver::Graph::GraphEditor
{
public:
    /// Node i sits at positions[i] with the outputs children[i] (node indices, -1 for none).
    TestGraphEditor(const std::vector<Engine::Vector2>& positions, std::vector<std::vector<int>> children);

    std::vector<int> GetChildren(int id) override;
    void DeleteNode(const std::vector<int>& ids) override { deleted.push_back(ids); }
    void DeleteConnection(int id, int childIndex, bool) override { deletedConnections.push_back({id, childIndex}); }

    Tarn::Plotweaver::Graph::GraphViewState view;
    std::vector<std::unique_ptr<EditorTestNode>> nodes;
    std::vector<std::vector<int>> children;
    std::vector<std::vector<int>> deleted;
    std::vector<std::pair<int, int>> deletedConnections;
};

void RegisterEditorTestTypes();

class EditorFixture : public GuiFixture
{
protected:
    static constexpr Engine::Rect Screen{0.0f, 0.0f, 1000.0f, 800.0f};

    EditorFixture();
    /// Makes the editor (and draws one frame).
    void MakeEditor(const std::vector<Engine::Vector2>& positions, std::vector<std::vector<int>> children);
    /// Three nodes at (100, 100), (500, 100) and (100, 450); node 0's output goes to node 1.
    void MakeThreeNodes() { MakeEditor({{100, 100}, {500, 100}, {100, 450}}, {{1}, {}, {}}); }

    /// One frame: the GUI passes of the queued input, then the editor's update step.
    void Frame(int frames = 1, double seconds = DefaultFrame);
    void Press(Engine::Vector2 at, int button = 0);
    void Release(Engine::Vector2 at, int button = 0);
    void Move(Engine::Vector2 to);
    void ClickAt(Engine::Vector2 at, int button = 0);
    void DragFromTo(Engine::Vector2 from, Engine::Vector2 to, int button = 0);
    void Modifiers(bool shift, bool control);

    std::string_view StateName() const;
    const std::vector<int>& Selected() const;
    Engine::Vector2 PositionOf(int index) const;

    std::unique_ptr<TestGraphEditor> editor;
};

} // namespace Testing
