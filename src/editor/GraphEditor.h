#pragma once
// GraphEditor: a generic node-graph view and editor drawn with the immediate-mode GUI. It knows nodes
// only as indices 0..N-1 into the view state's NodeViewStates and asks its virtual operations for
// everything about the graph itself (root, children, type names, creating, deleting and connecting
// nodes); a subclass binds them to a graph. View data (scroll, zoom, positions, annotations) lives
// in a GraphViewState the subclass supplies, never in the graph.
//
// Host calling order: construct; the subclass sets graphViewState and calls Initialize(); then every
// GUI pass Draw(container), and once per frame Update() (annotations, the state, then the
// end-of-frame actions, outside any GUI pass). Command events (ValidateCommand, ExecuteCommand)
// that reach the editor's Draw are answered by the current state; the stored command is acted on by
// the command strip or the overlay in a later pass.
//
// Mouse events on the empty graph go to the state's dash handlers (container coordinates), those in
// a node's window to its node handlers (window-local). Nodes and connections outside the container
// are culled: not drawn, not given a window.

#include "editor/DrawAdapter.h"
#include "editor/GraphViewState.h"
#include "editor/GraphVisualConfig.h"
#include "editor/NodeView.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

class AnnotationManager;
class NodeSelectionManager;
namespace States
{
class GraphEditorState;
}

class GraphEditor
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.Graph.GraphEditor";
    static constexpr float COMMAND_WIDTH = 160.0f;
    static constexpr float AUTOLAYOUT_THRESHOLD = 0.75f;
    /// The command strip's window.
    static constexpr int COMMAND_WINDOW_ID = 8484;
    /// A press and release on a label within this many seconds is a click.
    static constexpr float LABEL_CLICK_SECONDS = 0.17f;
    static constexpr std::string_view STORE_VIEW_ERROR = "Exception Storing view functions with key ";

    GraphEditor();
    virtual ~GraphEditor();
    GraphEditor(const GraphEditor&) = delete;
    GraphEditor& operator=(const GraphEditor&) = delete;

    Config::GraphVisualConfig* visuals;
    /// Supplied by the subclass before Initialize; owned by it.
    GraphViewState* graphViewState = nullptr;
    /// Optional; with one, connections are curves drawn through it.
    std::shared_ptr<Graph::DrawAdapter> DrawAdapter;
    /// The rectangle given to the last Draw.
    Engine::Rect Container;
    bool ReadOnly = false;
    /// Replaced whole on every transition; handlers keep a local copy while they run.
    std::shared_ptr<States::GraphEditorState> state;

    /// When the label that was pressed last was pressed (real time), and which label it was: one
    /// label's press never completes another's click.
    float labelDownTime = -1.0f;
    int labelDownControl = 0;
    bool firstDraw = true;
    /// Screen space; where the subclass puts the next node it makes.
    Engine::Vector2 newNodePos;
    std::unordered_map<const Engine::TypeInfo*, const Engine::TypeInfo*> typeDrawers;
    std::unordered_map<const Engine::TypeInfo*, const Engine::TypeInfo*> nodeEditViewMap;
    ContentValidation currentGraphValidation;

    /// Run once after the next update step, then dropped (actions queued while they run wait for the
    /// next one).
    std::vector<std::function<void()>> EndOfFrameActions;
    /// At the top of the command strip.
    std::function<void()> DrawExternalCommands = [] {};
    std::function<void(const std::string&)> ShowNotification = [](const std::string&) {};

    std::unique_ptr<NodeSelectionManager> SelectionManager;
    std::unique_ptr<Graph::AnnotationManager> AnnotationManager;

    std::vector<std::shared_ptr<NodeViewState>>& ViewStates() { return graphViewState->NodeViewStates; }
    int NodeCount() const { return static_cast<int>(graphViewState->NodeViewStates.size()); }
    Engine::Vector2 Scroll() const { return graphViewState->Scroll; }
    void SetScroll(Engine::Vector2 scroll) { graphViewState->Scroll = scroll; }
    float Zoom() const { return graphViewState->Zoom; }
    /// Kept within [MinZoom, MaxZoom].
    void SetZoom(float zoom);

    // --- The graph (bound by subclasses) -----------------------------------------------------
    virtual int GetRootID() { return 0; }
    /// The view state at the index; null outside 0..N-1.
    virtual NodeViewState* GetViewState(int nodeIndex);
    NodeViewState* GetViewStateForID(int nodeID);
    virtual int GetIndexByID(int id) { return id; }
    virtual int GetIDByIndex(int index) { return index; }
    /// Node indices of the node's outputs, -1 for an empty one.
    virtual std::vector<int> GetChildren(int id);
    virtual std::string GetNameForType(const Engine::TypeInfo& type) { return type.Name(); }
    virtual const Engine::TypeInfo& GetDefaultView() { return NodeViews::NodeView::StaticType(); }

    virtual void Update();
    virtual void OnSelectionChanged();
    virtual void OnSelectionActivated();

    virtual void CreateNewNode(int parent, int output, Engine::Vector2 position, const Engine::TypeInfo& type);
    virtual void DeleteNode(const std::vector<int>& ids);
    virtual void DeleteConnection(int id, int childIndex, bool skipUndo);
    virtual void ConnectNodes(int parent, int output, int child);

    // --- Input -------------------------------------------------------------------------------
    virtual void OnGraphMouseDown(Engine::Vector2 localMousePos);
    virtual void OnGraphMouseUp(Engine::Vector2 localMousePos);
    virtual void OnGraphMouseMove(Engine::Vector2 localMousePos);
    virtual void OnNodeMouseUp(int nodeID, Engine::Vector2 localMousePos);
    virtual void OnNodeMouseDown(int nodeID, Engine::Vector2 localMousePos);
    virtual void OnNodeMouseWheel(int nodeID, float delta, Engine::Vector2 screenMousePos);
    virtual void OnNodeMouseMove(int nodeID, Engine::Vector2 localMousePos);
    virtual void OnGraphMouseWheel(float delta, Engine::Vector2 screenMousePos);
    virtual void HandleGraphInput();

    // --- States ------------------------------------------------------------------------------
    virtual void EnterState(std::shared_ptr<States::GraphEditorState> next);
    virtual void EnterIdleOrSelectedState();
    virtual void EnterIdleState();
    virtual void EnterSelectedState();
    virtual void EnterEditState();
    virtual void EnterConnectionEditState(int node, int childIndex);
    virtual void EnterEditAnnotationState();
    virtual void AnimatedFocusOnSelection();

    virtual void LayoutIfNecessary();
    virtual void LayoutGraph();

    // --- Drawing -----------------------------------------------------------------------------
    virtual void DrawDefaultNode(int id, const Engine::Rect& r);
    virtual void DrawBrokenNode(int id, const Engine::Rect& r, const std::string& error);
    virtual void DrawNode(int windowID);
    /// True when the connection's label was clicked.
    virtual bool DrawSelectableConnection(NodeViewState& a, NodeViewState& b, int ci, const std::string& label,
                                          const Engine::Color& color, const Engine::Color& highlight);
    virtual Engine::Color GetConnectionColor(int parent, int childIndex);
    virtual void DrawInfo();
    virtual void DrawOverlay();
    virtual void DrawAdditionalStateCommands() {}
    virtual void DrawCommands(int id);
    virtual void Draw(const Engine::Rect& container);
    virtual void DrawGrid();
    virtual void OnFirstDraw();
    virtual void OnPreDrawGraph() {}
    virtual void OnPostDrawGraph() {}
    virtual void ResetFocus();
    virtual void CleanSelection() {}

    // --- Non-virtual -------------------------------------------------------------------------
    /// Reads the view classes' attributes, makes the managers and enters the idle state. Throws
    /// InvalidOperationException when two view classes claim one node type.
    void Initialize();
    bool OnValidateCommand(const std::string& command);
    void OnExecuteCommand(const std::string& command);
    /// Zooms by the wheel amount, keeping the graph point under `mousePosition` in place.
    void AdjustZoom(float increment, Engine::Vector2 mousePosition);
    Engine::Rect GetDisplayedRect(bool ignoreCommandStrip);
    Engine::Rect GetFullyOnScreenRect(Engine::Rect r) const;
    Engine::Vector2 GetFocalPoint();
    Engine::Rect ScreenToGraphRect(const Engine::Rect& r) const;
    Engine::Rect GraphToScreenRect(const Engine::Rect& r) const;
    Engine::Vector2 ScreenToGraphPoint(Engine::Vector2 p) const;
    Engine::Vector2 GraphToScreenPoint(Engine::Vector2 p) const;
    Engine::Rect GetCommandRect() const;
    void FocusOnPoint(Engine::Vector2 point, bool ignoreComRect);
    void FocusOnNode(int id);
    Engine::Rect GetBoundsByIDs(const std::vector<int>& nodeIDs);
    Engine::Rect GetBounds(const std::vector<int>& nodeIndices);
    Engine::Vector2 GetNodeExit(int id, int output);
    Engine::Rect GetNodeRect(int id);
    Engine::Vector2 GetNodeEnter(int id);
    /// True when the label was clicked: pressed and released on this same label within 0.17 s.
    bool DrawOutputLabel(std::string_view text, Engine::Vector2 origin, const Engine::Color& highlight, bool center);
    void DrawLine(Engine::Vector2 start, Engine::Vector2 end, const Engine::Color& color, float width);
    /// Gives the view state the node's view (and edit view) for its type.
    void BindToViews(Engine::Object& node, NodeViewState& nodeViewState, const Engine::TypeInfo& rootType);
    /// The view type for the node type: exact, else through its base types short of `rootType`
    /// (remembered for later look-ups); null when none.
    static const Engine::TypeInfo*
    GetViewForType(const Engine::TypeInfo& nodeType,
                   std::unordered_map<const Engine::TypeInfo*, const Engine::TypeInfo*>& map,
                   const Engine::TypeInfo& rootType);

protected:
    /// Whether a connection from a to b can show inside the container.
    bool ConnectionVisible(Engine::Vector2 start, Engine::Vector2 end) const;
    /// Whether a connection from the (culled) parent to one of its children may cross the container.
    bool ReachesIntoView(const NodeViewState& parent, const std::vector<int>& children);

private:
    void StoreViewFunctions();
    // Hands the mouse event in node `index`'s window to the node handlers.
    void DispatchNodeInput(int index, Engine::Vector2 localMouse, Engine::Vector2 screenMouse);
};

} // namespace Tarn::Plotweaver::Graph
