#pragma once
// Plotweaver: the graph editor bound to one story graph (its head). Node index i is allNodes[i] in
// the data controller's order; view record i belongs to node i once RefreshNodesAndViews has sorted
// the records by NodeID (both controllers list nodes by ascending NodeID). The editor repairs
// damaged view data (saying so in the log), draws the graph's entry as an extra box (index -1), the
// title, the node being played, the visited nodes and the validation rims, and adds the story
// operations: create, delete and connect nodes, hardwire paths, skip the running story to a node,
// copy, paste and duplicate through a host's clipboard, validate.
//
// Storage, undo and saving belong to the PlotweaverDataController. Work that changes the node list
// (deleting node assets, pastes) waits for Update(), never runs inside a GUI pass.

#include "editor/GraphEditor.h"
#include "editor/story/PlotweaverDataController.h"

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace Tarn::Plotweaver::PlotweaverCore
{

class ClipboardManager;

class Plotweaver : public Graph::GraphEditor
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.PlotweaverCore.Plotweaver";
    static constexpr int HEAD_WINDOW_ID = -1;
    static constexpr int TITLE_WINDOW_ID = 9777659;
    static constexpr std::string_view HARDWIRE_UNREACHABLE_ERROR =
        "Can not hardwire a path to a node that is not accessible from the root.";

    Plotweaver(VignetteData::VignetteGraph& head, PlotweaverDataController& dataController);
    ~Plotweaver() override;

    /// Set by a host that offers copy and paste; shared by every editor made after it is set.
    static inline PlotweaverCore::ClipboardManager* ClipboardManager = nullptr;

    std::vector<VignetteData::VignetteNode*> allNodes;
    VignetteData::VignetteGraph& head;
    std::unordered_map<const VignetteData::VignetteNode*, int> nodeIndices;
    std::unordered_map<int, VignetteData::VignetteNode*> idsToNodes;
    std::unordered_map<int, Graph::NodeViewState*> idsToNodeViews;
    PlotweaverDataController& dataController;
    std::deque<VignetteData::VignetteNode*> toDelete;
    IVignetteClipboard* clipboard = nullptr;
    std::function<void()> nextFrameAction;

    Graph::NodeViewState& HeadView() { return *graphViewState->HeadViewState; }

    // --- GraphEditor -------------------------------------------------------------------------
    int GetRootID() override;
    Graph::NodeViewState* GetViewState(int id) override;
    int GetIndexByID(int id) override;
    int GetIDByIndex(int index) override;
    std::vector<int> GetChildren(int index) override;
    std::string GetNameForType(const Engine::TypeInfo& type) override;
    const Engine::TypeInfo& GetDefaultView() override;
    void EnterEditState() override;
    void EnterSelectedState() override;
    void EnterConnectionEditState(int node, int childIndex) override;
    void OnSelectionChanged() override;
    void OnNodeMouseDown(int index, Engine::Vector2 localMouse) override;
    void CleanSelection() override;
    void Update() override;
    void Draw(const Engine::Rect& container) override;
    void DrawCommands(int id) override;
    void DrawAdditionalStateCommands() override;
    void OnFirstDraw() override;
    void OnPreDrawGraph() override;
    void DrawOverlay() override;
    void DrawDefaultNode(int index, const Engine::Rect& r) override;
    Engine::Color GetConnectionColor(int parent, int childIndex) override;
    void LayoutGraph() override;
    void CreateNewNode(int parent, int output, Engine::Vector2 position, const Engine::TypeInfo& type) override;
    void DeleteNode(const std::vector<int>& indices) override;
    void DeleteConnection(int index, int output, bool skipUndo) override;
    void ConnectNodes(int parent, int output, int child) override;

    // --- Story editor ------------------------------------------------------------------------
    /// Whether the node menu offers kinds declared for base graph types too.
    virtual bool InheritNodes() const { return true; }
    virtual void EnterCreateNodeState(int source, int output, Engine::Vector2 position);
    virtual void OnGraphStructureChange() { Validate(false); }
    virtual void DrawTitle(const Engine::Rect& windowRect);

    void RefreshNodesAndViews();
    int GetIndex(const VignetteData::VignetteNode* node) const;
    VignetteData::VignetteNode* GetNode(int nodeID) const;
    VignetteData::VignetteNode* NodeAt(int index) const;
    std::vector<VignetteData::VignetteNode*> GetAllSelectedVignetteNodes() const;
    std::vector<Engine::Vector2> GetAllSelectedPositions();
    /// Copies of the annotations bound to the selected nodes.
    std::vector<Graph::Annotation> GetAllSelectedNotes();
    void Copy();
    void Paste();
    void DuplicateNodes();
    void SaveGraph() { dataController.SaveData(); }
    /// Exits the node being played and moves its player to `targetNode`; nothing when none plays.
    void SkipToNode(VignetteData::VignetteNode* targetNode);
    /// Clears every hardwire, then sets the outputs along the path from the entry to `target`.
    /// Throws VignetteException for a node the entry cannot reach (no hardwire is left set).
    void HardwirePath(VignetteData::VignetteNode* target);
    void ClearHardwire();
    void ToggleHardwire(int index, int outputIndex);
    void Validate(bool outputValidation);
    /// The validation rims' colour for a severity.
    Engine::Color SeverityColor(Graph::MessageTypes severity) const;

protected:
    void AddNodeView(VignetteData::VignetteNode& node, Engine::Vector2 position);
    void CompletePaste(const VignettePasteResult& result);
    void DrawHead(int id);
    /// The graph entry's record at (0, the middle of the container).
    void PlaceHead();

private:
    // Whether a mouse button was held in the last GUI pass: a drag in progress is no finished edit.
    bool mouseHeld_ = false;
    // Whether an input event reached the editor since its last update step (at first: yes, so the
    // controller looks at the graph as it was opened).
    bool inputSinceUpdate_ = true;
};

/// Sets output `output` of `parent` to `child`, growing the children with empty outputs as needed.
void SetChildAt(VignetteData::VignetteNode& parent, int output, VignetteData::VignetteNode* child);

} // namespace Tarn::Plotweaver::PlotweaverCore
