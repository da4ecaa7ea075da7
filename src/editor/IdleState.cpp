/*
 * Pairs a node's press and release through clickMonitor to select that node alone, and opens a new
 * note from a button.
 */
#include "editor/IdleState.h"

#include "editor/AnnotationManager.h"
#include "editor/GraphEditor.h"
#include "editor/NodeSelectionManager.h"
#include "platform/gui/GuiLayout.h"

namespace Tarn::Plotweaver::Graph::States
{

void IdleState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    clickMonitor.Down(position);
}

void IdleState::OnNodeMouseUp(int id, Engine::Vector2 position)
{
    // A count other than 1 leaves the selection as it is.
    if (clickMonitor.Up(position) != 1)
        return;
    // Clearing first means AddToSelection() meets an empty selection and so calls
    // selectionActivated_.
    editor.SelectionManager->Clear();
    editor.SelectionManager->AddToSelection(id);
}

void IdleState::CommandDraw()
{
    if (Engine::GuiLayout::Button("New Annotation"))
    {
        Graph::AnnotationManager& notes = *editor.AnnotationManager;
        notes.BeginAnnotationEdit(notes.CreateAnnotation(editor.GetFocalPoint()));
    }
}

} // namespace Tarn::Plotweaver::Graph::States
