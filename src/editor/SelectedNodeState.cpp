/*
 * Handles input while nodes are selected: dragging and nudging them together, changing the
 * selection, entering edit mode and running the selection's commands. actualPositions holds the
 * selected nodes' positions in selection order; OnSelectionChanged() rebuilds it, and the drag and
 * nudge code moves those values before writing them to the view states. Presses that drop the
 * selection are passed on to whichever state the editor has afterwards.
 */
#include "editor/SelectedNodeState.h"

#include "core/TarnMath.h"
#include "editor/AnnotationManager.h"
#include "editor/GraphEditor.h"
#include "editor/NodeSelectionManager.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/GuiSystem.h"
#include "platform/world/World.h"

namespace Tarn::Plotweaver::Graph::States
{

namespace
{
// Rounds each axis on its own, so a node can snap sideways without changing its height.
Engine::Vector2 SnappedToGrid(Engine::Vector2 position, int gridSpace)
{
    const auto space = static_cast<float>(gridSpace);
    return {Core::TarnMath::RoundTo(position.x, space), Core::TarnMath::RoundTo(position.y, space)};
}
} // namespace

SelectedNodeState::SelectedNodeState(GraphEditor& editor_)
    : GraphEditorState(editor_), enterTime(Engine::Time::RealtimeSinceStartup())
{
    // Appended to the commands already in the list, not replacing them; CommandDraw() matches
    // these same three names.
    supportedCommands.insert(supportedCommands.end(), {"Delete", "SoftDelete", "FrameSelected"});
    // There may be no current GUI system, in which case there is no focus to release.
    if (Engine::GuiSystem* gui = Engine::GuiSystem::CurrentOrNull())
        gui->UnfocusWindow();
}

void SelectedNodeState::OnSelectionChanged()
{
    if (editor.SelectionManager->AllSelected.empty())
        editor.EnterIdleState();
    // Rebuilt from the view states on every change, because the movement loops pair entry i here
    // with AllSelected[i].
    actualPositions.clear();
    const int count = editor.NodeCount();
    for (int index : editor.SelectionManager->AllSelected)
    {
        if (index < 0 || index >= count)
        {
            editor.CleanSelection();
            continue;
        }
        actualPositions.push_back(editor.GetViewState(index)->Position);
    }
}

void SelectedNodeState::OnDashMouseDown(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseDown(position);
    // Shift, or a button other than the main one, keeps the selection.
    if (Event().shift || Event().button != 0)
        return;
    editor.SelectionManager->Clear();
    // Clearing can replace the editor's state, so the state is read only afterwards. Handing the
    // press on lets one click both drop the selection and start the next action.
    auto next = editor.state;
    next->OnDashMouseDown(position);
}

void SelectedNodeState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseDown(id, position);
    if (Event().button != 0)
        return;
    // A shift press toggles the node and stops before the click monitor, so it does not count as
    // the start of a click.
    if (Event().shift)
    {
        editor.SelectionManager->ToggleSelected(id);
        return;
    }
    // The press is recorded before the selection test so that OnNodeMouseUp() can count clicks on
    // selected nodes too.
    clickMonitor.Down(position);
    // Pressing a node that is already selected leaves the group whole, so that it can be dragged
    // together.
    if (editor.SelectionManager->IsSelected(id))
        return;
    editor.SelectionManager->Clear();
    auto next = editor.state;
    next->OnNodeMouseDown(id, position);
}

void SelectedNodeState::OnNodeMouseMove(int id, Engine::Vector2 position)
{
    GraphEditorState::OnNodeMouseMove(id, position);
    NodeSelectionManager& selection = *editor.SelectionManager;
    if (Event().button != 0 || selection.MarqueeActive)
        return;
    // Mouse movement is in screen units and positions are in graph space: at zoom 0.5, a drag of
    // 10 moves the nodes by 20.
    const Engine::Vector2 moved = Event().delta / editor.Zoom();
    // Both sizes are checked, so the loop stays in range if the two lists differ in length.
    for (std::size_t i = 0; i < selection.AllSelected.size() && i < actualPositions.size(); ++i)
    {
        const int index = selection.AllSelected[i];
        // The unsnapped position is what accumulates. With a grid of 20, three moves of 4 from 100
        // add up to 112 before rounding; storing the rounded value each time could swallow slow
        // drags.
        actualPositions[i] += moved;
        // The node under the mouse gets no position written here, but its stored entry has already
        // advanced, so a later nudge starts from the right place.
        if (index == id)
            continue;
        NodeViewState* view = editor.GetViewState(index);
        if (view != nullptr)
            view->Position = editor.visuals->SnapToGrid ? SnappedToGrid(actualPositions[i], editor.visuals->GridSpace)
                                                        : actualPositions[i];
    }
}

void SelectedNodeState::OnNodeMouseUp(int id, Engine::Vector2 position)
{
    NodeSelectionManager& selection = *editor.SelectionManager;
    const int clicks = clickMonitor.Up(position);
    if (clicks == 1 && !selection.IsSelected(id))
    {
        selection.Clear();
        // Adding after the clear leaves the clicked node as the whole selection.
        selection.AddToSelection(id);
    }
    else if (Engine::Time::RealtimeSinceStartup() - enterTime <= MAX_EDIT_CLICK_DELAY &&
             selection.AllSelected.size() == 1 && selection.AllSelected.front() == id)
        editor.EnterEditState();
    else if (clicks == 2)
    {
        // A double click counted entirely by this state's monitor opens the editor at any time.
        // The branch above covers the case where the first click was counted in another state and
        // selected the node: the second is then only click 1 here, but it comes soon after
        // enterTime.
        editor.EnterEditState();
        OnDashMouseUp(position);
    }
}

void SelectedNodeState::Draw()
{
    const Engine::GuiEvent& event = Event();
    // Nudging reacts to key presses only, so releases and repaints do not move anything.
    if (event.type != Engine::EventType::KeyDown)
        return;
    // Shift gives the finer step, by default 5 instead of 20.
    const float d = event.shift ? editor.visuals->SmallNudgeDistance : editor.visuals->NormalNudgeDistance;
    Engine::Vector2 amount;
    switch (event.keyCode)
    {
    case Engine::KeyCode::RightArrow:
        amount = {d, 0.0f};
        break;
    case Engine::KeyCode::LeftArrow:
        amount = {-d, 0.0f};
        break;
    case Engine::KeyCode::DownArrow:
        // Y grows downwards in graph space, so the down arrow adds to it.
        amount = {0.0f, d};
        break;
    case Engine::KeyCode::UpArrow:
        amount = {0.0f, -d};
        break;
    default:
        return;
    }
    MoveSelection(amount, event.control);
}

void SelectedNodeState::MoveSelection(Engine::Vector2 amount, bool forceSnap)
{
    const std::vector<int>& selected = editor.SelectionManager->AllSelected;
    const bool snap = editor.visuals->SnapToGrid || forceSnap;
    for (std::size_t i = 0; i < selected.size() && i < actualPositions.size(); ++i)
    {
        NodeViewState* view = editor.GetViewState(selected[i]);
        if (view == nullptr)
            continue;
        actualPositions[i] += amount;
        // Unlike a drag, a nudge stores the snapped value back, so the next step starts from the
        // grid position. Control forces this even when SnapToGrid is off.
        if (snap)
            actualPositions[i] = SnappedToGrid(actualPositions[i], editor.visuals->GridSpace);
        view->Position = actualPositions[i];
    }
}

void SelectedNodeState::CommandDraw()
{
    // Deleting waits for the end of the frame, outside the GUI pass; it takes the selection of then.
    if (Engine::GuiLayout::Button("Delete Nodes") || MatchExecuteCommand("Delete") || MatchExecuteCommand("SoftDelete"))
    {
        // The action captures the editor and not this state, since the state may have been
        // replaced by the time it runs.
        GraphEditor& owner = editor;
        owner.EndOfFrameActions.push_back(
            [&owner]
            {
                // DeleteNode() gets a copy, so changes to the live selection during deletion
                // cannot alter the list it works through.
                const std::vector<int> selected = owner.SelectionManager->AllSelected;
                owner.DeleteNode(selected);
                owner.EnterIdleState();
            });
    }
    if (Engine::GuiLayout::Button("Focus on Node") || MatchExecuteCommand("FrameSelected"))
        editor.AnimatedFocusOnSelection();
    if (Engine::GuiLayout::Button("New Annotation"))
    {
        Graph::AnnotationManager& notes = *editor.AnnotationManager;
        const std::shared_ptr<Annotation> note = notes.CreateAnnotation(editor.GetFocalPoint());
        // Replaces the placement at the focal point with the selection's bounds extended by the
        // configured margins, so the note surrounds the nodes.
        note->Position =
            editor.visuals->BoundAnnotationDefaulOffset.Add(editor.GetBounds(editor.SelectionManager->AllSelected));
        // The note must be opened first, because the binding call takes no note and works on the
        // open one. Its rectangle is set before both, since binding records offsets relative to
        // it.
        notes.BeginAnnotationEdit(note);
        notes.BindOpenAnnotationToSelection();
    }
}

} // namespace Tarn::Plotweaver::Graph::States
