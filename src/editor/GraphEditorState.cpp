/*
 * Gives editor states their shared defaults for panning, marquee selection, command matching and
 * the selection overlay. A press stores a pan anchor or starts a marquee, moves scroll by the
 * distance from that anchor or update the marquee, and a release ends it. Commands are validated
 * at once, but a stored one waits until a caller claims it through MatchExecuteCommand, as
 * OverlayDraw does for SelectAll.
 */
#include "editor/GraphEditorState.h"

#include "editor/GraphEditor.h"
#include "editor/NodeSelectionManager.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"

#include <algorithm>

namespace Tarn::Plotweaver::Graph::States
{

using Core::ImmediateGui::ImmediateGuiUtils;

const Engine::GuiEvent& GraphEditorState::Event()
{
    return Engine::Gui::CurrentEvent();
}

int GraphEditorState::PanButton() const
{
    return editor.ReadOnly ? 0 : 2;
}

Engine::Vector2 GraphEditorState::NodeToScreen(int id, Engine::Vector2 position) const
{
    NodeViewState* view = editor.GetViewState(id);
    const Engine::Vector2 corner = view != nullptr ? view->Position : Engine::Vector2();
    // Dividing by the zoom turns window pixels into graph units: at zoom 0.5, a local x of 20 lies
    // 40 units from the corner.
    return editor.GraphToScreenPoint(corner + position / editor.Zoom());
}

bool GraphEditorState::OnValidateCommand(const std::string& command) const
{
    return std::find(supportedCommands.begin(), supportedCommands.end(), command) != supportedCommands.end();
}

bool GraphEditorState::MatchExecuteCommand(std::string_view input)
{
    // A mismatch keeps the command stored, so another caller can still claim it.
    if (lastCommand.empty() || lastCommand != input)
        return false;
    lastCommand.clear();
    return true;
}

void GraphEditorState::OnDashMouseDown(Engine::Vector2 position)
{
    if (Event().button == PanButton())
        lastInputPosition = position;
    else if (!editor.ReadOnly)
        editor.SelectionManager->BeginMarqueeSelect(position, Event().shift);
}

void GraphEditorState::OnDashMouseMove(Engine::Vector2 position)
{
    if (Event().button == PanButton())
        editor.SetScroll(editor.Scroll() + (position - lastInputPosition));
    else if (!editor.ReadOnly)
        editor.SelectionManager->Update(position);
    // Moving the anchor makes each event add only its own step: from 100 to 110 to 125 scrolls by
    // 10, then 15.
    lastInputPosition = position;
}

void GraphEditorState::OnDashMouseUp(Engine::Vector2 position)
{
    if (Event().button == 2)
        return;
    if (!editor.ReadOnly)
        editor.SelectionManager->EndMarqueeSelect(position);
}

void GraphEditorState::OnNodeMouseDown(int id, Engine::Vector2 position)
{
    if (Event().button == 2)
        lastInputPosition = NodeToScreen(id, position);
}

void GraphEditorState::OnNodeMouseMove(int id, Engine::Vector2 position)
{
    if (Event().button != 2)
        return;
    // Screen space is needed because the node's window moves with the scroll, which would distort
    // differences between local positions.
    const Engine::Vector2 screen = NodeToScreen(id, position);
    editor.SetScroll(editor.Scroll() + (screen - lastInputPosition));
    lastInputPosition = screen;
}

void GraphEditorState::OverlayDraw()
{
    // Truncated to whole pixels: a width of 3 at zoom 0.75 gives 2.
    const float grow =
        static_cast<float>(static_cast<int>(static_cast<float>(editor.visuals->SelectionBorderWidth) * editor.Zoom()));
    const auto rim = [&](int index, const Engine::Color& color)
    {
        Engine::Rect r = editor.GetNodeRect(index);
        r = Engine::Rect(r.x - grow, r.y - grow, r.width + 2.0f * grow, r.height + 2.0f * grow);
        ImmediateGuiUtils::DrawBox(r, Engine::GuiContent(), color, Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    };
    NodeSelectionManager& selection = *editor.SelectionManager;
    for (int index : selection.AllSelected)
        rim(index, Engine::Color(editor.visuals->SelectedColor));
    // Drawn second, so a node in both lists shows the marquee colour on top.
    for (int index : selection.PotentialSelections)
        rim(index, Engine::Color(editor.visuals->MarqueeBorderColor));
    if (selection.MarqueeActive)
        ImmediateGuiUtils::DrawBox(selection.MarqueeRect, Engine::GuiContent(),
                                   Engine::Color(editor.visuals->MarqueeColor),
                                   Engine::Color(editor.visuals->MarqueeBorderColor));
    if (MatchExecuteCommand("SelectAll"))
        selection.SelectAll();
}

} // namespace Tarn::Plotweaver::Graph::States
