/*
 * Holds one picked connection until it is deleted or a primary press ends the state.
 * GraphEditor::DrawOverlay compares Node and OutputIndex with each output it draws to choose the
 * highlighted one.
 */
#include "editor/ConnectionEditState.h"

#include "editor/GraphEditor.h"
#include "editor/IdleState.h"
#include "editor/NodeSelectionManager.h"
#include "platform/gui/GuiLayout.h"

namespace Tarn::Plotweaver::Graph::States
{

ConnectionEditState::ConnectionEditState(GraphEditor& editor_, int node, int outputIndex)
    : GraphEditorState(editor_), Node(node), OutputIndex(outputIndex)
{
    supportedCommands.insert(supportedCommands.end(), {"Delete", "SoftDelete"});
    // The editor installs this state only after construction, so a selection notice raised here
    // still reaches the previous state.
    editor.SelectionManager->Clear();
}

void ConnectionEditState::OnDashMouseDown(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseDown(position);
    if (Event().button != 0)
        return;
    // EnterIdleState replaces editor.state, so the successor is read after the call; the local
    // copy keeps it alive while it handles the press.
    editor.EnterIdleState();
    auto next = editor.state;
    next->OnDashMouseDown(position);
}

void ConnectionEditState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    if (Event().button != 0)
        return;
    editor.EnterIdleState();
    auto next = editor.state;
    next->OnNodeMouseDown(id, position);
}

void ConnectionEditState::CommandDraw()
{
    if (Engine::GuiLayout::Button("Delete Connection") || MatchExecuteCommand("Delete") ||
        MatchExecuteCommand("SoftDelete"))
    {
        // Deletion comes first because it reads this state's members.
        editor.DeleteConnection(Node, OutputIndex, false);
        editor.EnterState(std::make_shared<IdleState>(editor));
    }
}

} // namespace Tarn::Plotweaver::Graph::States
