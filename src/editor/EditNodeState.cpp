/*
 * Keeps node editing open while something is selected. The press handlers leave indirectly: they
 * clear the selection and rely on the change notice reaching OnSelectionChanged, which enters
 * idle. The press is then passed to the new state; were this one still current, it would come
 * straight back here.
 */
#include "editor/EditNodeState.h"

#include "editor/GraphEditor.h"
#include "editor/NodeSelectionManager.h"
#include "platform/gui/GuiLayout.h"

namespace Tarn::Plotweaver::Graph::States
{

EditNodeState::EditNodeState(GraphEditor& editor_) : GraphEditorState(editor_), selection(*editor_.SelectionManager)
{
    supportedCommands.insert(supportedCommands.end(), {"Delete", "SoftDelete", "FrameSelected", "SelectAll"});
}

void EditNodeState::OnSelectionChanged()
{
    if (selection.AllSelected.empty())
        editor.EnterIdleState();
}

void EditNodeState::OnDashMouseDown(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseDown(position);
    if (Event().button != 0)
        return;
    // Focus is moved off the edit fields before the selection that shows them is emptied.
    editor.ResetFocus();
    selection.Clear();
    auto next = editor.state;
    next->OnDashMouseDown(position);
}

void EditNodeState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    // A press on a node that is already selected stays in this state, so its edit view can use the
    // click.
    if (Event().button != 0 || selection.IsSelected(id))
        return;
    editor.ResetFocus();
    selection.Clear();
    auto next = editor.state;
    next->OnNodeMouseDown(id, position);
}

void EditNodeState::OnNodeMouseUp(int, Engine::Vector2 position)
{
    OnDashMouseUp(position);
}

void EditNodeState::CommandDraw()
{
    if (Engine::GuiLayout::Button("Focus on Node") || MatchExecuteCommand("FrameSelected"))
        editor.AnimatedFocusOnSelection();
}

} // namespace Tarn::Plotweaver::Graph::States
