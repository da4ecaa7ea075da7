/*
 * Builds a small graph editor for tests and turns mouse input into frames it reacts to. The node
 * type supplies an output count, its view turns that into pin rectangles, and type attributes link
 * the two, so the types must be registered before an editor binds nodes to views. The input
 * helpers queue GUI events and then run a frame, in which the GUI passes come before the editor's
 * update step. The accessors at the end read the live editor and need MakeEditor to have run.
 */
#include "EditorFixture.h"

#include "editor/EditorTypes.h"
#include "editor/GraphVisualConfig.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Gui.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Testing
{

TARN_DEFINE_TYPE(EditorTestNode)
{
    type.Attribute(Tarn::Plotweaver::VignetteData::NodeHelpAttribute("Connects the test graph."));
}
// The empty body matters: with no attributes of its own, this type makes view lookup fall back to
// its base, and its help window shows the missing-help text.
TARN_DEFINE_TYPE(EditorTestSubNode) {}
TARN_DEFINE_TYPE(EditorTestEditView)
{
    type.Attribute(Tarn::Plotweaver::Graph::NodeViews::NodeEditViewAttribute(EditorTestNode::StaticType()));
}

void EditorTestEditView::Draw(const Engine::Rect& rect)
{
    NodeView::Draw(rect);
    Engine::Gui::Label(NextRow, "editing");
}
TARN_DEFINE_TYPE(EditorTestNodeView)
{
    type.Attribute(Tarn::Plotweaver::Graph::NodeViews::NodeViewAttribute(EditorTestNode::StaticType()));
}

void EditorTestNodeView::StoreRects(const Engine::Rect& rect)
{
    // The base call comes first because the pins below are placed from the outputRect and
    // titleRect it stores.
    NodeView::StoreRects(rect);
    const auto* node = dynamic_cast<const EditorTestNode*>(Target.GetIfPresent());
    // A missing target, or one of another type, gets no pins. With two outputs the rows start 0
    // and 16 px below the title's bottom edge.
    Outputs.resize(node != nullptr ? static_cast<std::size_t>(node->outputs) : 0);
    for (std::size_t i = 0; i < Outputs.size(); ++i)
    {
        Outputs[i].Position =
            Engine::Rect(outputRect.x, titleRect.yMax() + 16.0f * static_cast<float>(i), outputRect.width, 16.0f);
        Outputs[i].State = Tarn::Plotweaver::Graph::NodeViews::NodeViewOutputState::Empty;
    }
}

void EditorTestNodeView::Draw(const Engine::Rect& rect)
{
    const auto* node = dynamic_cast<const EditorTestNode*>(Target.GetIfPresent());
    // Throwing before the base Draw means that a broken node gets none of its normal view drawn.
    if (node != nullptr && node->breaks)
        throw Engine::InvalidOperationException("the view cannot draw this node");
    NodeView::Draw(rect);
}

void RegisterEditorTestTypes()
{
    Tarn::Plotweaver::Graph::RegisterEditorTypes();
    Engine::TypeRegistry::Instance().Register<EditorTestNode>();
    Engine::TypeRegistry::Instance().Register<EditorTestSubNode>();
    Engine::TypeRegistry::Instance().Register<EditorTestNodeView>();
    Engine::TypeRegistry::Instance().Register<EditorTestEditView>();
}

TestGraphEditor::TestGraphEditor(const std::vector<Engine::Vector2>& positions, std::vector<std::vector<int>> children_)
    : children(std::move(children_))
{
    // The base class reaches the view data through this pointer, so it is set before Initialize
    // runs. It points into this object.
    graphViewState = &view;
    Initialize();
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        auto record = std::make_shared<Tarn::Plotweaver::Graph::NodeViewState>();
        record->Position = positions[i];
        // The ID equals the node's index, so ids, child entries and positions in the vectors can
        // be used interchangeably.
        record->ID = static_cast<int>(i);
        view.NodeViewStates.push_back(record);
        auto node = std::make_unique<EditorTestNode>();
        node->SetName("Node " + std::to_string(i));
        // Children {{1, -1}, {}} give 2 and 1 outputs: a -1 entry still counts as an output, and a
        // node with no child list keeps one pin.
        node->outputs = std::max(1, static_cast<int>(i < children.size() ? children[i].size() : 0));
        // The view keeps a reference to the node. Moving the unique_ptr into the vector afterwards
        // leaves the node at the same address.
        BindToViews(*node, *record, Engine::Object::StaticType());
        nodes.push_back(std::move(node));
    }
}

std::vector<int> TestGraphEditor::GetChildren(int id)
{
    return id >= 0 && id < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(id)]
                                                             : std::vector<int>();
}

EditorFixture::EditorFixture()
{
    RegisterEditorTestTypes();
    // A fresh config keeps settings changed by one test from reaching the next.
    Tarn::Plotweaver::Graph::Config::GraphVisualConfig::ResetInstance();
    onGui = [this]
    {
        // GUI passes can run before MakeEditor, when there is no editor to draw.
        if (editor)
            editor->Draw(Screen);
    };
}

void EditorFixture::MakeEditor(const std::vector<Engine::Vector2>& positions, std::vector<std::vector<int>> children)
{
    editor = std::make_unique<TestGraphEditor>(positions, std::move(children));
    Frame();
}

void EditorFixture::Frame(int frames, double seconds)
{
    for (int i = 0; i < frames; ++i)
    {
        // The step runs the GUI passes, so work they defer to Update is done within the same loop
        // turn.
        Step(1, seconds);
        if (editor)
            editor->Update();
    }
}

void EditorFixture::Press(Engine::Vector2 at, int button)
{
    gui.PostMouseDown(at, button);
    Frame();
}

void EditorFixture::Release(Engine::Vector2 at, int button)
{
    gui.PostMouseUp(at, button);
    Frame();
}

void EditorFixture::Move(Engine::Vector2 to)
{
    gui.PostMouseMove(to);
    Frame();
}

void EditorFixture::ClickAt(Engine::Vector2 at, int button)
{
    // Press and release share one frame, so no time passes between them. Tests that need a slow
    // click use Press, Frame and Release.
    gui.PostMouseDown(at, button);
    gui.PostMouseUp(at, button);
    Frame();
}

void EditorFixture::DragFromTo(Engine::Vector2 from, Engine::Vector2 to, int button)
{
    gui.PostMouseDown(from, button);
    gui.PostMouseMove(to);
    gui.PostMouseUp(to, button);
    Frame();
}

void EditorFixture::Modifiers(bool shift, bool control)
{
    // The modifiers stay set until the next call, so tests clear them after use. No frame runs
    // here.
    gui.SetModifiers(shift, control, false);
}

std::string_view EditorFixture::StateName() const
{
    return editor->state->ClassName();
}

const std::vector<int>& EditorFixture::Selected() const
{
    // This refers to the live list, which later input changes.
    return editor->SelectionManager->AllSelected;
}

Engine::Vector2 EditorFixture::PositionOf(int index) const
{
    return editor->view.NodeViewStates[static_cast<std::size_t>(index)]->Position;
}

} // namespace Testing
