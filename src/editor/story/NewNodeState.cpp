/*
 * Lets the user pick a kind of node for an output and creates it where the connection was dropped.
 * Draw runs the window, in which the tabs narrow the menu, the search text filters the entries and
 * DrawNodeEntry records a choice; Draw then acts on that choice and leaves the state. The tab
 * choices are loaded from the stored settings on construction and written back when a tab changes.
 */
#include "editor/story/NewNodeState.h"

#include "editor/story/Plotweaver.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/serialization/StoredSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Engine::GuiLayout;

namespace
{
std::string LowerCaseAscii(std::string text)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which a plain char outside ASCII can produce.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

NewNodeState::NewNodeState(Plotweaver& editor_, int parent_, int outputIndex_, Engine::Vector2 position_)
    : GraphEditorState(editor_), plotweaver(editor_), parent(parent_), outputIndex(outputIndex_), position(position_),
      nodeMenu(editor_.head.GetType(), editor_.InheritNodes())
{
    const std::string stored = Engine::StoredSettings::GetString(NewNodeMenuSelectionsKey());
    if (stored.empty())
        return;
    currentMenuSelections.clear();
    // Reads one number per level, so "2*0*3" gives 2, 0, 3. The bound includes the size itself, so
    // a trailing "*" still yields a last, empty piece.
    for (std::size_t start = 0; start <= stored.size();)
    {
        const std::size_t end = std::min(stored.find('*', start), stored.size());
        // Stays 0 when the piece is empty, not a number or too large, so damaged text falls back
        // to the first tab; negative numbers are raised to 0 below.
        int value = 0;
        std::from_chars(stored.data() + start, stored.data() + end, value);
        currentMenuSelections.push_back(std::max(0, value));
        start = end + 1;
    }
}

void NewNodeState::SaveMenuSelections() const
{
    std::string joined;
    for (std::size_t i = 0; i < currentMenuSelections.size(); ++i)
        joined += (i == 0 ? "" : "*") + std::to_string(currentMenuSelections[i]);
    Engine::StoredSettings::SetString(NewNodeMenuSelectionsKey(), joined);
}

bool NewNodeState::Matches(const NodeMenu::NodeMenuEntry& entry) const
{
    return filterText.empty() || LowerCaseAscii(entry.nodeName).find(LowerCaseAscii(filterText)) != std::string::npos;
}

void NewNodeState::Draw()
{
    // A choice lasts for one Draw: cleared here, set by DrawNodeEntry and acted on below.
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
        if (updateRecents)
            nodeMenu.Recents->SetRecentlyUsed(entry);
        // Created before going idle, while parent, outputIndex and position can still be read from
        // this state.
        editor_.CreateNewNode(parent, outputIndex, position, *entry.nodeType);
        editor_.EnterIdleState();
    }
}

void NewNodeState::OverlayDraw()
{
    Gui::BringWindowToFront(WINDOW_ID);
    GraphEditorState::OverlayDraw();
    ImmediateGuiUtils::DrawLine(plotweaver.GetNodeExit(parent, outputIndex), position,
                                Engine::Color(editor.visuals->NewConnectionColor));
}

void NewNodeState::NewNodeWindow(int)
{
    // Keeps the keyboard in the search box for as long as no help window is open.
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
        // Choosing from this list passes false, so the recent order and its stored copy stay as
        // they are.
        for (const NodeMenu::NodeMenuEntry& entry : *nodeMenu.Recents)
            if (Matches(entry))
                DrawNodeEntry(entry, false, {});
        GuiLayout::Space(10.0f);
    }

    const NodeMenu::SubMenu* item = &nodeMenu.Root;
    // Walks down one tab row per level. Choices 2, 0 open the second submenu and stop there, since
    // tab 0 means the current menu itself and tab n its submenu n - 1.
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
        // Compared with the remembered choice rather than the corrected one, so a remembered 7 on
        // a row of four tabs is replaced by 0 and saved even without a click.
        if (picked != currentMenuSelections[at])
        {
            // Deeper choices belonged to the old submenu and are cut off: picking 1 on the first
            // row turns 2, 1, 3 into just 1.
            currentMenuSelections.resize(at + 1);
            currentMenuSelections[at] = picked;
            SaveMenuSelections();
        }
        if (picked == 0)
            break;
        item = item->subMenus[static_cast<std::size_t>(picked - 1)].get();
    }

    const Engine::Rect last = GuiLayout::GetLastRect();
    // Where the list begins inside the window; the help window's position needs it, because the
    // mouse is measured within the scrolled content there.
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
    // When the search finds nothing in the chosen submenu, the next draw starts again from the
    // root menu. This is not saved, so the stored tabs survive until another one is picked.
    // Matches among the recent entries do not count.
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
        // Converts the mouse from list to screen coordinates: with the window at y 100, the list
        // starting 150 below its top, the mouse at 230 in the content and a scroll of 200, the
        // help window opens at y 280. It is placed 300 to the left of the mouse.
        nodeHelpWindow = std::make_unique<Graph::Drawing::VignetteNodeHelpWindow>(
            entry.nodeName, *entry.nodeType,
            Engine::Vector2(windowRect_.x + mouse.x - 300.0f, windowRect_.y + helpBoxOffset.y + mouse.y - scroll.y));
    }
    GuiLayout::EndHorizontal();
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
