#pragma once
// NewNodeState: the "Select new node" window (2929) where a dragged connection was dropped: a search
// field, the recently used kinds, one row of tabs per submenu level and the kinds of the chosen
// submenu (NodeMenu). Choosing a kind creates and connects the node; "Cancel" creates nothing.

#include "editor/GraphEditorState.h"
#include "editor/PopupWindow.h"
#include "editor/story/NodeMenu.h"

#include <memory>
#include <optional>

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class NewNodeState : public Graph::States::GraphEditorState
{
public:
    static constexpr int WINDOW_ID = 2929;
    static constexpr Engine::Vector2 NEW_RECT{450.0f, 600.0f};
    static constexpr std::string_view SEARCH_BOX = "SearchBox";

    NewNodeState(Plotweaver& editor_, int parent, int outputIndex, Engine::Vector2 position);

    Plotweaver& plotweaver;
    int parent;
    int outputIndex;
    /// Screen space: where the window opens.
    Engine::Vector2 position;
    std::unique_ptr<Graph::Drawing::VignetteNodeHelpWindow> nodeHelpWindow;
    Engine::Vector2 scroll;
    NodeMenu nodeMenu;
    std::string filterText;
    std::vector<int> currentMenuSelections{0};

    virtual std::string NewNodeMenuSelectionsKey() const { return "NewNodeMenuSelections"; }

    std::string_view ClassName() const override { return "NewNodeState"; }
    void Draw() override;
    void OverlayDraw() override;

private:
    void NewNodeWindow(int id);
    void DrawNodeEntry(const NodeMenu::NodeMenuEntry& entry, bool addToRecentsOnSelect, Engine::Vector2 helpBoxOffset);
    bool Matches(const NodeMenu::NodeMenuEntry& entry) const;
    void SaveMenuSelections() const;
    // The window's rectangle on screen in this pass.
    Engine::Rect windowRect_;
    // A row chosen in this pass, acted on once the window is drawn.
    std::optional<NodeMenu::NodeMenuEntry> chosen_;
    bool chosenUpdatesRecents_ = false;
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
