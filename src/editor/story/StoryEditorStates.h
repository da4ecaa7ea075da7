#pragma once
// The story editor's own states on top of the generic ones:
//   ConnectDragState             a new connection dragged from an output pin (or the entry's pin):
//                                dropped on another node it connects, on the empty graph it opens the
//                                new-node window, on its own pin it picks that connection; a
//                                secondary press cancels it;
//   NewNodeState                 the "Select new node" window (NodeMenu) where the drag was dropped;
//   VignetteConnectionEditState  adds "Toggle Hardwire";
//   VignetteNodeEditState        adds "Hardwire" and "Stop Editting";
//   VignetteNodeSelectedState    adds "Skip To Node", "Hardwire", "Duplicate Node", "Copy", "Node Help"
//                                and, for a selection with too many or broken outputs, "Fix Child Count".
//
// The GUI keeps a drag with the window it started in, so the drag state hit-tests the node under the
// pointer itself (Track and Drop take screen points).

#include "editor/ConnectionEditState.h"
#include "editor/EditNodeState.h"
#include "editor/PopupWindow.h"
#include "editor/SelectedNodeState.h"
#include "editor/story/NodeMenu.h"

#include <memory>
#include <optional>

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class ConnectDragState : public Graph::States::GraphEditorState
{
public:
    /// Clears the selection. `source` -1 is the graph entry.
    ConnectDragState(Plotweaver& editor_, int source, int outputIndex);

    Plotweaver& plotweaver;
    int source;
    int outputIndex;
    /// Screen space; (0, 0) until the pointer moved.
    Engine::Vector2 lastPosition;

    std::string_view ClassName() const override { return "ConnectDragState"; }
    void OnDashMouseMove(Engine::Vector2 position) override;
    void OnNodeMouseMove(int id, Engine::Vector2 position) override;
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
    void OnDashMouseUp(Engine::Vector2 position) override;
    void OverlayDraw() override;

    void Track(Engine::Vector2 screen);
    /// The primary button released at `screen`; `from` is the node whose window had the pointer (-1
    /// for none) and `local` the point in it.
    void Drop(Engine::Vector2 screen, int from, Engine::Vector2 local);
};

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

class VignetteConnectionEditState : public Graph::States::ConnectionEditState
{
public:
    VignetteConnectionEditState(Plotweaver& editor_, int node, int outputIndex);

    Plotweaver& plotweaver;

    std::string_view ClassName() const override { return "VignetteConnectionEditState"; }
    void CommandDraw() override;
};

class VignetteNodeEditState : public Graph::States::EditNodeState
{
public:
    explicit VignetteNodeEditState(Plotweaver& editor_);

    Plotweaver& plotweaver;

    std::string_view ClassName() const override { return "VignetteNodeEditState"; }
    void CommandDraw() override;
};

class VignetteNodeSelectedState : public Graph::States::SelectedNodeState
{
public:
    explicit VignetteNodeSelectedState(Plotweaver& editor_);

    Plotweaver& plotweaver;
    VignetteData::VignetteNode* primarySelection = nullptr;
    bool validChildren;
    std::unique_ptr<Graph::Drawing::VignetteNodeHelpWindow> nodeHelpWindow;

    std::string_view ClassName() const override { return "VignetteNodeSelectedState"; }
    void OnSelectionChanged() override;
    void Draw() override;
    void CommandDraw() override;
    /// Whether every selected node has as many outputs as its kind allows (a pass-through node with
    /// one empty output counts as broken); with `fix`, cuts the outputs to the allowed number
    /// (through an undo step) and returns false when something changed.
    bool ValidateChildCount(bool fix);
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
