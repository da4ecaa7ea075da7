/*
 * Follows the pointer while a connection is dragged and decides on release what the drag becomes.
 * Move handlers bring the pointer into screen space and hand it to Track, whose point OverlayDraw
 * uses as the end of the line. Both release handlers lead to Drop, which looks up the node under
 * the pointer and either switches the editor to another state or lets the drag continue.
 */
#include "editor/story/ConnectDragState.h"

#include "editor/NodeSelectionManager.h"
#include "editor/story/Plotweaver.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Core::ImmediateGui::ImmediateGuiUtils;

namespace
{
// The topmost node whose rectangle on screen holds the point; -1 for none.
int NodeUnderPointer(Plotweaver& editor, Engine::Vector2 screen)
{
    // Searched from the last index down, so where nodes 2 and 5 overlap, 5 is returned.
    for (int i = editor.NodeCount() - 1; i >= 0; --i)
        if (editor.GetNodeRect(i).Contains(screen))
            return i;
    return -1;
}
} // namespace

ConnectDragState::ConnectDragState(Plotweaver& editor_, int source_, int outputIndex_)
    : GraphEditorState(editor_), plotweaver(editor_), source(source_), outputIndex(outputIndex_)
{
    editor.SelectionManager->Clear();
}

void ConnectDragState::Track(Engine::Vector2 screen)
{
    lastPosition = screen;
}

void ConnectDragState::Drop(Engine::Vector2 screen, int from, Engine::Vector2 local)
{
    const int target = NodeUnderPointer(plotweaver, screen);
    if (target < 0)
    {
        plotweaver.EnterCreateNodeState(source, outputIndex, screen);
        return;
    }
    if (target != source)
    {
        // Connect first: source and outputIndex belong to this state, which leaving for the idle
        // state ends.
        plotweaver.ConnectNodes(source, outputIndex, target);
        plotweaver.EnterIdleState();
        return;
    }
    // Released on its own node: a click on the pin picks that connection; elsewhere the drag goes on.
    const Graph::NodeViewState* view = plotweaver.GetViewState(source);
    // A source of -1 cannot get here, because negative targets have returned above. The local
    // point is in the coordinates of the window that received the release, so it can be compared
    // with the pin only when that window is the source's own.
    if (from == source && view != nullptr && view->nodeView &&
        outputIndex < static_cast<int>(view->nodeView->Outputs.size()) &&
        view->nodeView->Outputs[static_cast<std::size_t>(outputIndex)].Position.Contains(local))
        plotweaver.EnterConnectionEditState(source, outputIndex);
}

void ConnectDragState::OnDashMouseMove(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseMove(position);
    Track(position);
}

void ConnectDragState::OnNodeMouseMove(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseMove(id, position);
    Track(NodeToScreen(id, position));
}

void ConnectDragState::OnDashMouseDown(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseDown(position);
    if (Event().button == 1)
        editor.EnterIdleState();
}

void ConnectDragState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    if (Event().button == 1)
        editor.EnterIdleState();
}

void ConnectDragState::OnNodeMouseUp(int id, Engine::Vector2 position)
{
    if (Event().button != 0)
        return;
    Drop(NodeToScreen(id, position), id, position);
    // Goes to the current event directly instead of through this object, because Drop may already
    // have ended this state.
    Engine::Gui::CurrentEvent().Use();
}

void ConnectDragState::OnDashMouseUp(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseUp(position);
    // Without a window there is no local point; passing -1 makes the pin test fail, so a release
    // over the source node keeps the drag going.
    if (Event().button == 0)
        Drop(position, -1, {});
}

void ConnectDragState::OverlayDraw()
{
    GraphEditorState::OverlayDraw();
    // The origin doubles as the mark for a pointer that has not moved yet, so no line is drawn to
    // exactly (0, 0).
    if (lastPosition.x != 0.0f || lastPosition.y != 0.0f)
        ImmediateGuiUtils::DrawLine(plotweaver.GetNodeExit(source, outputIndex), lastPosition,
                                    Engine::Color(editor.visuals->NewConnectionColor));
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
