/*
 * Routes mouse events to the annotation manager while a note is open. A primary press ends the
 * edit before the editor moves on to idle, and the state that follows is handed the press.
 */
#include "editor/EditAnnotationState.h"

#include "editor/AnnotationManager.h"
#include "editor/GraphEditor.h"

namespace Tarn::Plotweaver::Graph::States
{

void EditAnnotationState::OnDashMouseDown(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseDown(position);
    if (Event().button != 0)
        return;
    editor.AnnotationManager->EndAnnotationEdit();
    editor.EnterIdleState();
    auto next = editor.state;
    next->OnDashMouseDown(position);
}

void EditAnnotationState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    if (Event().button != 0)
        return;
    editor.AnnotationManager->EndAnnotationEdit();
    editor.EnterIdleState();
    auto next = editor.state;
    next->OnDashMouseDown(position);
}

void EditAnnotationState::OnDashMouseMove(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseMove(position);
    // Only drag events resize the note; other moves end with the base handler.
    if (Event().type == Engine::EventType::MouseDrag)
        editor.AnnotationManager->OnAnnotationScale();
}

void EditAnnotationState::OnDashMouseUp(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseUp(position);
    editor.AnnotationManager->CancelAnnotationScale();
}

void EditAnnotationState::OnNodeMouseUp(int, Engine::Vector2)
{
    // A release over a node must end the scaling too, or a resize that finishes above a node would
    // stay active.
    editor.AnnotationManager->CancelAnnotationScale();
}

} // namespace Tarn::Plotweaver::Graph::States
