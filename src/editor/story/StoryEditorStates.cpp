/*
 * Turns pointer input and button presses into graph edits while a connection is dragged, a node
 * kind is picked, or nodes and connections are selected. A drag follows the pointer in screen
 * space until its release connects two nodes, picks the pin or hands its source and output to the
 * new-node window. That window notes the chosen kind while it draws and creates the node
 * afterwards. States change through the editor's Enter calls, and such a call can end the running
 * state, which is why some methods copy what they need or hold the state pointer first.
 */
#include "editor/story/StoryEditorStates.h"

#include "editor/NodeSelectionManager.h"
#include "editor/story/Plotweaver.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"

#include <algorithm>
#include <charconv>

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Engine::GuiLayout;
using VignetteData::OutputRule;
using VignetteData::VignetteNode;

namespace
{
std::string ToLower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The topmost node whose rectangle on screen holds the point; -1 for none.
int NodeUnder(Plotweaver& editor, Engine::Vector2 screen)
{
    // Where rectangles overlap the higher index wins, so the scan runs from the last node down.
    for (int i = editor.NodeCount() - 1; i >= 0; --i)
        if (editor.GetNodeRect(i).Contains(screen))
            return i;
    return -1;
}
} // namespace

// --- Dragging a new connection -------------------------------------------------------------------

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
    const int target = NodeUnder(plotweaver, screen);
    if (target < 0)
    {
        plotweaver.EnterCreateNodeState(source, outputIndex, screen);
        return;
    }
    // For a drag from the entry, source is -1 while target is 0 or more, so a node that was hit is
    // never mistaken for the source.
    if (target != source)
    {
        plotweaver.ConnectNodes(source, outputIndex, target);
        plotweaver.EnterIdleState();
        return;
    }
    // Released on its own node: a click on the pin picks that connection; elsewhere the drag goes on.
    const Graph::NodeViewState* view = plotweaver.GetViewState(source);
    // The point in local belongs to the window of from, so it can be compared with the pin's
    // rectangle only when from is the source. A release reported by the dash passes -1 and fails
    // here, which leaves the drag running. The size test guards the index against a view that
    // holds fewer outputs.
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
    // Node events carry a point inside the node's window, while lastPosition and the hit test work
    // in screen space.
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
    // Drop may have ended this state, so the event is reached through the static Gui call and not
    // through a member.
    Engine::Gui::CurrentEvent().Use();
}

void ConnectDragState::OnDashMouseUp(Engine::Vector2 position)
{
    GraphEditorState::OnDashMouseUp(position);
    if (Event().button == 0)
        Drop(position, -1, {});
}

void ConnectDragState::OverlayDraw()
{
    GraphEditorState::OverlayDraw();
    // Until Track has stored a point there is no end for the line, and drawing it would run it to
    // the screen's origin.
    if (lastPosition.x != 0.0f || lastPosition.y != 0.0f)
        ImmediateGuiUtils::DrawLine(plotweaver.GetNodeExit(source, outputIndex), lastPosition,
                                    Engine::Color(editor.visuals->NewConnectionColor));
}

// --- The new-node window -------------------------------------------------------------------------

NewNodeState::NewNodeState(Plotweaver& editor_, int parent_, int outputIndex_, Engine::Vector2 position_)
    : GraphEditorState(editor_), plotweaver(editor_), parent(parent_), outputIndex(outputIndex_), position(position_),
      nodeMenu(editor_.head.GetType(), editor_.InheritNodes())
{
    // Restores the tab picked at each menu level, so the window reopens where it was left. With
    // nothing stored, the single 0 from the member initializer stays.
    const std::string stored = Engine::StoredSettings::GetString(NewNodeMenuSelectionsKey());
    if (stored.empty())
        return;
    currentMenuSelections.clear();
    for (std::size_t start = 0; start <= stored.size();)
    {
        const std::size_t end = std::min(stored.find('*', start), stored.size());
        int value = 0;
        // A piece that is not a number leaves value at 0, and a negative one is raised to 0 below.
        // So "2*x*1" gives 2, 0, 1, and "1*" gives 1, 0, because the loop also runs once when
        // start equals the size.
        std::from_chars(stored.data() + start, stored.data() + end, value);
        currentMenuSelections.push_back(std::max(0, value));
        start = end + 1;
    }
}

void NewNodeState::SaveMenuSelections() const
{
    std::string joined;
    // Writes the form the constructor parses: selections 2, 0, 1 become "2*0*1".
    for (std::size_t i = 0; i < currentMenuSelections.size(); ++i)
        joined += (i == 0 ? "" : "*") + std::to_string(currentMenuSelections[i]);
    Engine::StoredSettings::SetString(NewNodeMenuSelectionsKey(), joined);
}

bool NewNodeState::Matches(const NodeMenu::NodeMenuEntry& entry) const
{
    // An empty filter lets each entry through; otherwise the name must contain the text somewhere,
    // ignoring case, so "AIT" finds "Wait".
    return filterText.empty() || ToLower(entry.nodeName).find(ToLower(filterText)) != std::string::npos;
}

void NewNodeState::Draw()
{
    // Cleared before each pass, so a press from an earlier pass cannot create a second node.
    chosen_.reset();
    windowRect_ = plotweaver.GetFullyOnScreenRect(Engine::Rect(position.x, position.y, NEW_RECT.x, NEW_RECT.y));
    Gui::Window(
        WINDOW_ID, windowRect_, [this](int id) { NewNodeWindow(id); }, "Select new node");
    Gui::BringWindowToFront(WINDOW_ID);
    if (nodeHelpWindow && nodeHelpWindow->Draw())
        nodeHelpWindow.reset();
    if (chosen_)
    {
        // Copied first: entering the idle state ends this state.
        const NodeMenu::NodeMenuEntry entry = *chosen_;
        const bool updateRecents = chosenUpdatesRecents_;
        Plotweaver& editor_ = plotweaver;
        // The recents are reordered here and not on the button press, because the window loops
        // over that same list while it draws its rows.
        if (updateRecents)
            nodeMenu.Recents->SetRecentlyUsed(entry);
        editor_.CreateNewNode(parent, outputIndex, position, *entry.nodeType);
        editor_.EnterIdleState();
    }
}

void NewNodeState::OverlayDraw()
{
    Gui::BringWindowToFront(WINDOW_ID);
    GraphEditorState::OverlayDraw();
    // The line ends at the drop point and not at windowRect_, which may have been shifted to fit
    // on the screen.
    ImmediateGuiUtils::DrawLine(plotweaver.GetNodeExit(parent, outputIndex), position,
                                Engine::Color(editor.visuals->NewConnectionColor));
}

void NewNodeState::NewNodeWindow(int)
{
    // The search box takes the keyboard focus on each pass, except while a help window is open.
    if (!nodeHelpWindow)
        Gui::FocusControl(SEARCH_BOX);
    if (GuiLayout::Button("Cancel"))
    {
        editor.EnterIdleState();
        return;
    }
    GuiLayout::Space(5.0f);
    GuiLayout::BeginHorizontal();
    GuiLayout::Label("Search:", {GuiLayout::ExpandWidth(false)});
    Gui::SetNextControlName(SEARCH_BOX);
    GuiLayout::EditTextField(filterText, {GuiLayout::Height(25.0f)});
    if (GuiLayout::Button("x", {GuiLayout::Width(20.0f)}))
        filterText.clear();
    GuiLayout::EndHorizontal();
    GuiLayout::Space(10.0f);

    if (nodeMenu.Recents->Count() > 0)
    {
        // Rows from the recents pass false, so picking one again leaves the order of the list as
        // it is.
        for (const NodeMenu::NodeMenuEntry& entry : *nodeMenu.Recents)
            if (Matches(entry))
                DrawNodeEntry(entry, false, {});
        GuiLayout::Space(10.0f);
    }

    const NodeMenu::SubMenu* item = &nodeMenu.Root;
    // Walks down one toolbar per level, at most five, and leaves item at the submenu whose entries
    // are listed below. With selections 2, 0 the first toolbar opens subMenus[1], and the second
    // stays on its first tab, which ends the walk there.
    for (int level = 0; level < 5 && !item->subMenus.empty(); ++level)
    {
        const auto at = static_cast<std::size_t>(level);
        if (currentMenuSelections.size() <= at)
            currentMenuSelections.push_back(0);
        const std::vector<std::string> names = item->GetMenusForToolbar();
        std::vector<Engine::GuiContent> captions(names.begin(), names.end());
        // A stored choice from a program with other kinds may point past this level's tabs: then "*".
        const int stored = currentMenuSelections[at] < static_cast<int>(names.size()) ? currentMenuSelections[at] : 0;
        const int picked = GuiLayout::Toolbar(stored, captions);
        // A new pick drops the deeper selections, since they belonged to the old branch: picking
        // tab 1 at level 0 turns 2, 1, 3 into 1. An out-of-range stored value also differs from
        // picked, so it is replaced and saved in the same way.
        if (picked != currentMenuSelections[at])
        {
            currentMenuSelections.resize(at + 1);
            currentMenuSelections[at] = picked;
            SaveMenuSelections();
        }
        if (picked == 0)
            break;
        // Tab 0 stands for the level itself, so tab n leads to submenu n - 1.
        item = item->subMenus[static_cast<std::size_t>(picked - 1)].get();
    }

    // Taken before the scroll view begins, so that its lower edge marks where the list starts.
    // DrawNodeEntry needs that to turn a point in the list into one on the screen.
    const Engine::Rect last = GuiLayout::GetLastRect();
    const Engine::Vector2 listOffset(last.xMax(), last.yMax());
    scroll = GuiLayout::BeginScrollView(scroll);
    bool any = false;
    for (const NodeMenu::NodeMenuEntry& entry : item->GetDistinctEntries())
        if (Matches(entry))
        {
            any = true;
            DrawNodeEntry(entry, true, listOffset);
        }
    GuiLayout::EndScrollView();
    // When the filter matches nothing in the open submenu, the next pass starts again from the
    // first tab of the root. The stored selections are not touched here.
    if (!filterText.empty() && !any)
        currentMenuSelections.clear();
    Gui::DragWindow();
}

void NewNodeState::DrawNodeEntry(const NodeMenu::NodeMenuEntry& entry, bool addToRecentsOnSelect,
                                 Engine::Vector2 helpBoxOffset)
{
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button(entry.nodeName))
    {
        // Acted on once the window is drawn: creating the node ends this state.
        chosen_ = entry;
        chosenUpdatesRecents_ = addToRecentsOnSelect;
    }
    if (GuiLayout::Button("?", {GuiLayout::ExpandWidth(false)}))
    {
        const Engine::Vector2 mouse = Gui::CurrentEvent().mousePosition;
        // Inside the list the mouse position counts from the top of the scrolled content, so the
        // list's start is added and the scroll taken off. With the window at (100, 50), an offset
        // of 150, the mouse at (400, 260) and a scroll of 200, the help opens at (200, 260).
        nodeHelpWindow = std::make_unique<Graph::Drawing::VignetteNodeHelpWindow>(
            entry.nodeName, *entry.nodeType,
            Engine::Vector2(windowRect_.x + mouse.x - 300.0f, windowRect_.y + helpBoxOffset.y + mouse.y - scroll.y));
    }
    GuiLayout::EndHorizontal();
}

// --- Story commands on the generic states ------------------------------------------------------

VignetteConnectionEditState::VignetteConnectionEditState(Plotweaver& editor_, int node, int outputIndex_)
    : ConnectionEditState(editor_, node, outputIndex_), plotweaver(editor_)
{
}

void VignetteConnectionEditState::CommandDraw()
{
    // The base may end this state: the editor outlives it.
    const auto keep = editor.state;
    ConnectionEditState::CommandDraw();
    // If the base call switched states, the pointers differ and the button is left out; keep holds
    // this object so that the test can still read its members.
    if (editor.state.get() == this && GuiLayout::Button("Toggle Hardwire"))
        plotweaver.ToggleHardwire(Node, OutputIndex);
}

VignetteNodeEditState::VignetteNodeEditState(Plotweaver& editor_) : EditNodeState(editor_), plotweaver(editor_) {}

void VignetteNodeEditState::CommandDraw()
{
    EditNodeState::CommandDraw();
    if (GuiLayout::Button("Hardwire"))
    {
        // The path starts from the first selected node; with an empty selection the press does
        // nothing.
        const std::vector<VignetteNode*> selected = plotweaver.GetAllSelectedVignetteNodes();
        if (!selected.empty())
            plotweaver.HardwirePath(selected.front());
    }
    if (GuiLayout::Button("Stop Editting"))
        plotweaver.EnterSelectedState();
}

// The initializer of validChildren calls a method that reads plotweaver, so plotweaver must stay
// declared before it in the class. The two added names are the ones CommandDraw passes to
// MatchExecuteCommand.
VignetteNodeSelectedState::VignetteNodeSelectedState(Plotweaver& editor_)
    : SelectedNodeState(editor_), plotweaver(editor_), validChildren(ValidateChildCount(false))
{
    supportedCommands.insert(supportedCommands.end(), {"Duplicate", "Copy"});
}

void VignetteNodeSelectedState::OnSelectionChanged()
{
    SelectedNodeState::OnSelectionChanged();
    // The result is cached for CommandDraw and refreshed here and after a repair, so a change to
    // the outputs made elsewhere does not show until the selection changes.
    validChildren = ValidateChildCount(false);
    const std::vector<VignetteNode*> selected = plotweaver.GetAllSelectedVignetteNodes();
    primarySelection = selected.empty() ? nullptr : selected.front();
}

void VignetteNodeSelectedState::Draw()
{
    SelectedNodeState::Draw();
    if (nodeHelpWindow && nodeHelpWindow->Draw())
        nodeHelpWindow.reset();
}

void VignetteNodeSelectedState::CommandDraw()
{
    Plotweaver& editor_ = plotweaver;
    const auto keep = editor_.state;
    SelectedNodeState::CommandDraw();
    if (editor_.state.get() != this)
        return;
    VignetteNode* primary = primarySelection;
    // A node that the graph's head does not list has a negative index. Such a node, or no node,
    // greys out the two buttons below.
    const bool collected = primary != nullptr && editor_.head.GetIndex(primary) >= 0;
    const bool enabled = Gui::Enabled();
    // Combined with the earlier value so that a GUI already disabled by the caller is not switched
    // on; that value is put back after the two buttons.
    Gui::SetEnabled(enabled && collected);
    // Queued for the end of the frame. The action captures the editor and the node but not this
    // state, which may be gone by then.
    if (GuiLayout::Button("Skip To Node"))
        editor_.EndOfFrameActions.push_back([&editor_, primary] { editor_.SkipToNode(primary); });
    if (GuiLayout::Button("Hardwire"))
        editor_.HardwirePath(primary);
    Gui::SetEnabled(enabled);
    // The button comes first in the condition so that it is drawn on each pass, whether or not the
    // command arrives.
    if (GuiLayout::Button("Duplicate Node") || MatchExecuteCommand("Duplicate"))
        editor_.DuplicateNodes();
    if (GuiLayout::Button("Copy") || MatchExecuteCommand("Copy"))
        editor_.Copy();
    if (GuiLayout::Button("Node Help") && primary != nullptr)
    {
        const Engine::Rect commands = editor_.GetCommandRect();
        const Engine::Vector2 mouse = Gui::CurrentEvent().mousePosition;
        nodeHelpWindow = std::make_unique<Graph::Drawing::VignetteNodeHelpWindow>(
            editor_.GetNameForType(primary->GetType()), primary->GetType(),
            Engine::Vector2(commands.x + mouse.x - 300.0f, commands.y + mouse.y));
    }
    if (!validChildren)
    {
        const Engine::Color tint = Gui::GetColor();
        Gui::SetColor(Engine::Color(editor_.visuals->ErrorColor));
        if (GuiLayout::Button("Fix Child Count"))
        {
            ValidateChildCount(true);
            // The repairing call returns false even when it has put things right, so a second,
            // read-only call finds the new state.
            validChildren = ValidateChildCount(false);
            editor_.OnGraphStructureChange();
        }
        Gui::SetColor(tint);
    }
}

// Having too few outputs is not an error here; only a surplus or a pass-through node's lone empty
// output is. The loop visits the whole selection, so one repair covers all the broken nodes.
bool VignetteNodeSelectedState::ValidateChildCount(bool fix)
{
    bool valid = true;
    bool undoRecorded = false;
    for (VignetteNode* node : plotweaver.GetAllSelectedVignetteNodes())
    {
        const OutputRule rule = node->GetOutputRule();
        std::size_t limit = SIZE_MAX;
        bool broken = false;
        switch (rule.Rule())
        {
        case OutputRule::RuleType::Passthrough:
            limit = 1;
            broken = node->Children.size() == 1 && !node->Children[0].GetIfPresent();
            break;
        case OutputRule::RuleType::Static:
            // A negative value from the rule becomes 0, as the cast to size_t would otherwise turn
            // it into a huge limit.
            limit = static_cast<std::size_t>(std::max(0, rule.Value()));
            break;
        case OutputRule::RuleType::Variable:
            break;
        }
        broken = broken || node->Children.size() > limit;
        if (!broken)
            continue;
        valid = false;
        if (!fix)
            continue;
        // Recorded once, before the first change, with the whole selection, so that one undo step
        // brings back all the nodes repaired in this call.
        if (!undoRecorded)
        {
            std::vector<Engine::Object*> touched;
            for (VignetteNode* selected : plotweaver.GetAllSelectedVignetteNodes())
                touched.push_back(selected);
            plotweaver.dataController.RegisterUndo(touched, "Fix Child Count");
            undoRecorded = true;
        }
        // A pass-through node with one output gets here only when that output is empty, so it is
        // removed. In the other case the size is above the limit and resize just cuts the tail:
        // three outputs under a static limit of 2 keep the first two.
        if (rule.Rule() == OutputRule::RuleType::Passthrough && node->Children.size() == 1)
            node->Children.clear();
        else
            node->Children.resize(limit);
    }
    // The repair is data like any other edit: it is saved through the controller.
    if (undoRecorded)
        plotweaver.dataController.SaveData();
    return valid;
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
