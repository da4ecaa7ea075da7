/*
 * Runs a graph that can be panned and zoomed: it lays out and draws the nodes, and passes input to
 * a replaceable state object. Initialize has to come first, because it maps node types to view
 * classes and creates the managers and the first state. Draw then computes each node's screen
 * rectangle, opens node windows, draws connections and hands on the current event, while Update
 * advances the state and runs queued actions. All of this shares one mapping, screen = graph *
 * zoom + scroll.
 */
#include "editor/GraphEditor.h"

#include "core/Notify.h"
#include "core/NotifyManager.h"
#include "core/TarnMath.h"
#include "editor/AnimatePanState.h"
#include "editor/AnnotationManager.h"
#include "editor/ConnectionEditState.h"
#include "editor/EditAnnotationState.h"
#include "editor/EditNodeState.h"
#include "editor/IdleState.h"
#include "editor/NodeSelectionManager.h"
#include "editor/SelectedNodeState.h"
#include "editor/TreeLayoutNodeArranger.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/world/World.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace Tarn::Plotweaver::Graph
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Engine::GuiLayout;

namespace
{
constexpr Engine::Color EditorBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color EditorGrey{0.5f, 0.5f, 0.5f, 1.0f};

// All four channels must be zero. A colour with alpha 0 but red 1 still counts as a highlight in
// DrawSelectableConnection.
bool IsTransparent(const Engine::Color& color)
{
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
}

Engine::Vector2 LeftMiddle(const Engine::Rect& r)
{
    return {r.x, r.y + r.height * 0.5f};
}

Engine::Vector2 RightMiddle(const Engine::Rect& r)
{
    return {r.xMax(), r.y + r.height * 0.5f};
}

// The comparison is exact, with no tolerance, because Draw takes any difference, however small, as
// a move of the node's window.
bool SameRect(const Engine::Rect& a, const Engine::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The view attribute a class declares itself, else the nearest base class's: its own hides the one
// it would inherit.
template <class A> const A* NearestViewAttribute(const Engine::TypeInfo& type)
{
    for (const Engine::TypeInfo* walk = &type; walk != nullptr; walk = walk->Base())
        if (const A* own = walk->GetAttribute<A>(false))
            return own;
    return nullptr;
}
} // namespace

// The configuration is the shared instance, not a copy, so a setting changed through one editor,
// such as the Grid Snap toggle, applies to others that use it.
GraphEditor::GraphEditor() : visuals(&Config::GraphVisualConfig::Instance()) {}

// Defined here, where the manager headers are included, because destroying a unique_ptr needs the
// complete type it points to.
GraphEditor::~GraphEditor() = default;

// Clamps to the configured bounds. With bounds of 0.25 and 2, a zoom of 3 is stored as 2 and one
// of 0.1 as 0.25.
void GraphEditor::SetZoom(float zoom)
{
    // Written so that a stored NaN lands on the lower bound too.
    graphViewState->Zoom = !(zoom >= visuals->MinZoom) ? visuals->MinZoom : std::min(zoom, visuals->MaxZoom);
}

// Looks up by position in the list, while GetViewStateForID matches the ID stored in the view. An
// index out of range, such as the -1 of an unconnected output, gives null.
NodeViewState* GraphEditor::GetViewState(int nodeIndex)
{
    std::vector<std::shared_ptr<NodeViewState>>& views = ViewStates();
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(views.size()))
        return nullptr;
    return views[static_cast<std::size_t>(nodeIndex)].get();
}

// A linear search in which the first match wins; null means that no view has this ID.
NodeViewState* GraphEditor::GetViewStateForID(int nodeID)
{
    for (const std::shared_ptr<NodeViewState>& view : ViewStates())
        if (view->ID == nodeID)
            return view.get();
    return nullptr;
}

// The position in the returned list is the output number, so an override keeps a negative entry as
// a placeholder for an unconnected output instead of leaving it out.
std::vector<int> GraphEditor::GetChildren(int)
{
    return {};
}

// --- Set-up --------------------------------------------------------------------------------------

void GraphEditor::Initialize()
{
    StoreViewFunctions();
    AnnotationManager = std::make_unique<Graph::AnnotationManager>(*this);
    // Both callbacks capture this, so the editor has to stay at the same address for as long as
    // the manager may call them.
    SelectionManager = std::make_unique<NodeSelectionManager>(
        *this, [this] { OnSelectionActivated(); }, [this] { OnSelectionChanged(); });
    // Created after the managers, because states read them: EditNodeState, for one, binds a
    // reference to the selection manager in its constructor.
    state = std::make_shared<States::IdleState>(*this);
}

void GraphEditor::StoreViewFunctions()
{
    // Both maps are emptied so that a repeated scan does not collide with its own earlier entries.
    // Attributes are also looked up on base classes, so a registered class derived from a view
    // must declare its own attribute or it claims its parent's node type a second time.
    typeDrawers.clear();
    nodeEditViewMap.clear();
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().AllTypes())
    {
        if (const auto* view = NearestViewAttribute<NodeViews::NodeViewAttribute>(*type))
            if (!typeDrawers.emplace(view->nodeType, type).second)
            {
                // Two views for one node type stop the set-up, since the choice between them would
                // otherwise depend on registry order.
                Core::LoggerOf<GraphEditor>().Error(std::string(STORE_VIEW_ERROR) + view->nodeType->FullName());
                throw Engine::InvalidOperationException(std::string(STORE_VIEW_ERROR) + view->nodeType->FullName());
            }
        if (const auto* edit = NearestViewAttribute<NodeViews::NodeEditViewAttribute>(*type))
            if (!nodeEditViewMap.emplace(edit->nodeType, type).second)
                throw Engine::InvalidOperationException("An edit view is already registered for " +
                                                        edit->nodeType->FullName());
    }
}

// Tries the type itself, then its bases from the nearest upwards, stopping before rootType. If C
// derives from B, B from the root, and B alone has an entry, C is shown with B's view; an entry
// for the root type itself is not used for derived types. Null means no match.
const Engine::TypeInfo*
GraphEditor::GetViewForType(const Engine::TypeInfo& nodeType,
                            std::unordered_map<const Engine::TypeInfo*, const Engine::TypeInfo*>& map,
                            const Engine::TypeInfo& rootType)
{
    if (const auto exact = map.find(&nodeType); exact != map.end())
        return exact->second;
    for (const Engine::TypeInfo* base = nodeType.Base(); base != nullptr && base != &rootType; base = base->Base())
        if (const auto found = map.find(base); found != map.end())
        {
            map.emplace(&nodeType, found->second);
            return found->second;
        }
    return nullptr;
}

void GraphEditor::BindToViews(Engine::Object& node, NodeViewState& nodeViewState, const Engine::TypeInfo& rootType)
{
    const Engine::TypeInfo& nodeType = node.GetType();
    const std::string name = GetNameForType(nodeType);
    const Engine::TypeInfo* viewType = GetViewForType(nodeType, typeDrawers, rootType);
    // A node type without a view of its own gets the default one, whereas a missing edit view is
    // left null and DrawNode then falls back to the normal view.
    if (viewType == nullptr)
        viewType = &GetDefaultView();
    std::shared_ptr<NodeViews::NodeView> view(dynamic_cast<NodeViews::NodeView*>(viewType->Create().release()));
    if (view)
    {
        // Initialize runs before graphEditor is assigned, so a view must not use the editor from
        // there.
        view->Initialize(name, &node);
        view->graphEditor = this;
    }
    nodeViewState.nodeView = std::move(view);

    // Cleared first, so that a node bound again does not keep an edit view from its earlier type.
    nodeViewState.nodeEditView.reset();
    if (const Engine::TypeInfo* editType = GetViewForType(nodeType, nodeEditViewMap, rootType))
    {
        std::unique_ptr<Engine::Object> made = editType->CanCreate() ? editType->Create() : nullptr;
        if (auto* edit = dynamic_cast<NodeViews::NodeEditView*>(made.get()))
        {
            // Ownership moves to the typed pointer only once the cast has succeeded; if it fails,
            // made still owns the object and frees it.
            made.release();
            nodeViewState.nodeEditView.reset(edit);
            edit->Initialize(name, &node);
            edit->graphEditor = this;
        }
    }
}

// --- Per frame -----------------------------------------------------------------------------------

void GraphEditor::Update()
{
    AnnotationManager->Update();
    // The local copy keeps the state alive during its own call, since a handler may call
    // EnterState and drop the editor's pointer to it. The input and drawing methods below hold the
    // state for the same reason.
    auto current = state;
    current->Update();
    // Taken out first: an action may queue another, which then waits for the next frame.
    std::vector<std::function<void()>> actions;
    actions.swap(EndOfFrameActions);
    for (const std::function<void()>& action : actions)
        action();
}

void GraphEditor::OnSelectionChanged()
{
    auto current = state;
    current->OnSelectionChanged();
}

// An activated selection replaces whatever state is current, while a mere change of selection is
// left for that state to judge.
void GraphEditor::OnSelectionActivated()
{
    EnterSelectedState();
}

// These bodies change nothing. ConnectionEditState calls DeleteConnection and leaves for idle
// without learning whether anything was removed.
void GraphEditor::CreateNewNode(int, int, Engine::Vector2, const Engine::TypeInfo&) {}
void GraphEditor::DeleteNode(const std::vector<int>&) {}
void GraphEditor::DeleteConnection(int, int, bool) {}
void GraphEditor::ConnectNodes(int, int, int) {}

// --- Input ---------------------------------------------------------------------------------------

void GraphEditor::OnGraphMouseDown(Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnDashMouseDown(localMousePos);
}

void GraphEditor::OnGraphMouseUp(Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnDashMouseUp(localMousePos);
}

void GraphEditor::OnGraphMouseMove(Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnDashMouseMove(localMousePos);
}

void GraphEditor::OnNodeMouseUp(int nodeID, Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnNodeMouseUp(nodeID, localMousePos);
}

void GraphEditor::OnNodeMouseDown(int nodeID, Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnNodeMouseDown(nodeID, localMousePos);
}

// Zooms just as the wheel does over the empty graph. The position has to be in screen coordinates,
// which is why DrawNode converts the window's local mouse position first.
void GraphEditor::OnNodeMouseWheel(int, float delta, Engine::Vector2 screenMousePos)
{
    AdjustZoom(delta, screenMousePos);
}

void GraphEditor::OnNodeMouseMove(int nodeID, Engine::Vector2 localMousePos)
{
    auto current = state;
    current->OnNodeMouseMove(nodeID, localMousePos);
}

void GraphEditor::OnGraphMouseWheel(float delta, Engine::Vector2 screenMousePos)
{
    AdjustZoom(delta, screenMousePos);
}

void GraphEditor::HandleGraphInput()
{
    Engine::GuiEvent& event = Gui::CurrentEvent();
    switch (event.type)
    {
    case Engine::EventType::MouseDown:
        OnGraphMouseDown(event.mousePosition);
        break;
    case Engine::EventType::MouseUp:
        OnGraphMouseUp(event.mousePosition);
        break;
    // Only drags are forwarded as moves; a move without a button held falls to the default case.
    case Engine::EventType::MouseDrag:
        OnGraphMouseMove(event.mousePosition);
        break;
    case Engine::EventType::ScrollWheel:
        OnGraphMouseWheel(event.delta.y, event.mousePosition);
        break;
    case Engine::EventType::ValidateCommand:
        // A validate event is used up only if the state accepts the command, so a refused one
        // stays available. An execute event is used up in either case.
        if (OnValidateCommand(event.commandName))
            event.Use();
        break;
    case Engine::EventType::ExecuteCommand:
        OnExecuteCommand(event.commandName);
        event.Use();
        break;
    default:
        break;
    }
}

bool GraphEditor::OnValidateCommand(const std::string& command)
{
    return state->OnValidateCommand(command);
}

void GraphEditor::OnExecuteCommand(const std::string& command)
{
    state->OnExecuteCommand(command);
}

// --- States --------------------------------------------------------------------------------------

void GraphEditor::EnterState(std::shared_ptr<States::GraphEditorState> next)
{
    // Dropping the old pointer may destroy the state that is making this call. Its caller
    // therefore holds a copy, and a state should read its own members before it switches.
    state = std::move(next);
}

void GraphEditor::EnterIdleOrSelectedState()
{
    if (SelectionManager->AllSelected.empty())
        EnterIdleState();
    else
    {
        // The new state did not exist when the selection was made, so the change notice is
        // repeated for it.
        EnterSelectedState();
        OnSelectionChanged();
    }
}

void GraphEditor::EnterIdleState()
{
    EnterState(std::make_shared<States::IdleState>(*this));
}

void GraphEditor::EnterSelectedState()
{
    EnterState(std::make_shared<States::SelectedNodeState>(*this));
}

void GraphEditor::EnterEditState()
{
    EnterState(std::make_shared<States::EditNodeState>(*this));
}

void GraphEditor::EnterConnectionEditState(int node, int childIndex)
{
    EnterState(std::make_shared<States::ConnectionEditState>(*this, node, childIndex));
}

void GraphEditor::EnterEditAnnotationState()
{
    EnterState(std::make_shared<States::EditAnnotationState>(*this));
}

void GraphEditor::AnimatedFocusOnSelection()
{
    // The arguments are evaluated before the assignment, so the pan state receives the state that
    // was current until now, along with the bounds to show.
    state = std::make_shared<States::AnimatePanState>(*this, GetBounds(SelectionManager->AllSelected), state);
}

// --- Layout --------------------------------------------------------------------------------------

void GraphEditor::LayoutIfNecessary()
{
    const std::vector<std::shared_ptr<NodeViewState>>& views = ViewStates();
    // Without this test an empty graph would divide zero by zero below.
    if (views.empty())
        return;
    // A position of exactly (0, 0) is read as not yet placed. With three of five nodes there the
    // share is 0.6, and the graph is laid out if that is at least the threshold.
    const auto atOrigin = std::count_if(views.begin(), views.end(),
                                        [](const std::shared_ptr<NodeViewState>& view)
                                        { return view->Position.x == 0.0f && view->Position.y == 0.0f; });
    if (static_cast<float>(atOrigin) / static_cast<float>(views.size()) >= AUTOLAYOUT_THRESHOLD)
        LayoutGraph();
}

void GraphEditor::LayoutGraph()
{
    // Walks the graph breadth first from the root and gives the arranger each node with its
    // children. If node 0 is the root with children 2 and 1, and node 3 is unconnected, they are
    // added in the order 0, 2, 1, 3. The method relies on a view state for each index below the
    // node count.
    const int count = NodeCount();
    const int root = GetRootID();
    // A graph without a root (no entry) keeps its positions.
    if (root < 0 || root >= count)
        return;
    Layout::TreeLayoutNodeArranger arranger(*visuals, root);
    std::vector<char> reached(static_cast<std::size_t>(count), 0);
    std::deque<int> queue{root};
    reached[static_cast<std::size_t>(root)] = 1;
    while (!queue.empty())
    {
        const int index = queue.front();
        queue.pop_front();
        std::vector<int> children = GetChildren(index);
        for (int child : children)
            if (child >= 0 && child < count && reached[static_cast<std::size_t>(child)] == 0)
            {
                // Marked when queued rather than when taken out, so a node with two parents, or
                // one in a cycle, is added once and the loop ends.
                reached[static_cast<std::size_t>(child)] = 1;
                queue.push_back(child);
            }
        // The list is passed on as received, placeholders included, and moved only after the loop
        // above has finished with it.
        arranger.AddNode(index, *GetViewState(index), std::move(children));
    }
    // Nodes that the root does not reach still go to the arranger, after those that it does.
    for (int index = 0; index < count; ++index)
        if (reached[static_cast<std::size_t>(index)] == 0)
            arranger.AddNode(index, *GetViewState(index), GetChildren(index));
    arranger.GenerateLayout(Container);
}

// --- Coordinates ---------------------------------------------------------------------------------

Engine::Vector2 GraphEditor::GraphToScreenPoint(Engine::Vector2 p) const
{
    // Scales first, then shifts. With zoom 2 and scroll 10, graph x 5 becomes screen x 20, and
    // ScreenToGraphPoint turns it back: (20 - 10) / 2 = 5.
    return p * Zoom() + Scroll();
}

Engine::Vector2 GraphEditor::ScreenToGraphPoint(Engine::Vector2 p) const
{
    // Divides by the zoom, so it needs one other than zero; SetZoom provides that as long as the
    // configured minimum is positive.
    return (p - Scroll()) / Zoom();
}

Engine::Rect GraphEditor::GraphToScreenRect(const Engine::Rect& r) const
{
    const Engine::Vector2 corner = GraphToScreenPoint({r.x, r.y});
    // The scroll moves the corner alone; width and height are only scaled.
    return {corner.x, corner.y, r.width * Zoom(), r.height * Zoom()};
}

Engine::Rect GraphEditor::ScreenToGraphRect(const Engine::Rect& r) const
{
    const Engine::Vector2 corner = ScreenToGraphPoint({r.x, r.y});
    return {corner.x, corner.y, r.width / Zoom(), r.height / Zoom()};
}

// Keeps the graph point under the mouse in place. With scroll 0 and the mouse at x 100, going from
// zoom 1 to 2 changes the point there from 100 to 50. Moving the focal point by the difference of
// 50 gives scroll -100, and 100 * 2 - 100 is again 100.
void GraphEditor::AdjustZoom(float increment, Engine::Vector2 mousePosition)
{
    const Engine::Vector2 before = ScreenToGraphPoint(mousePosition);
    SetZoom(Zoom() - visuals->ZoomSensitivity * increment);
    const Engine::Vector2 after = ScreenToGraphPoint(mousePosition);
    // The full container width is used here to match GetFocalPoint; leaving out the command strip
    // would shift the view sideways at each wheel step.
    FocusOnPoint(GetFocalPoint() - (after - before), true);
}

Engine::Vector2 GraphEditor::GetFocalPoint()
{
    return ScreenToGraphPoint({Container.width * 0.5f, Container.height * 0.5f});
}

void GraphEditor::FocusOnPoint(Engine::Vector2 point, bool ignoreComRect)
{
    // Solves point * zoom + scroll = centre for the scroll. If the container is 1000 wide and the
    // strip 200, the centre is at x 400, or at 500 when the strip is ignored.
    const float width = Container.width - (ignoreComRect ? 0.0f : COMMAND_WIDTH);
    SetScroll(point * -Zoom() + Engine::Vector2(width * 0.5f, Container.height * 0.5f));
}

void GraphEditor::FocusOnNode(int id)
{
    NodeViewState* view = GetViewState(id);
    if (view == nullptr)
        return;
    // Aims at the middle of the node by adding half the configured node size to its corner. The
    // centre is that of the whole container, command strip included.
    const float zoom = Zoom();
    SetScroll(Engine::Vector2(-view->Position.x * zoom - zoom * visuals->NodeWidth * 0.5f,
                              -view->Position.y * zoom - zoom * visuals->NodeHeight * 0.5f) +
              Engine::Vector2(Container.width * 0.5f, Container.height * 0.5f));
}

Engine::Rect GraphEditor::GetCommandRect() const
{
    return {Container.width - COMMAND_WIDTH, Container.y, COMMAND_WIDTH, Container.height};
}

Engine::Rect GraphEditor::GetDisplayedRect(bool ignoreCommandStrip)
{
    // The visible area starts at screen (0, 0), so its graph corner is that point mapped back, and
    // its size shrinks as the zoom grows.
    const Engine::Vector2 corner = ScreenToGraphPoint({0.0f, 0.0f});
    const float width = Container.width - (ignoreCommandStrip ? 0.0f : COMMAND_WIDTH);
    return {corner.x, corner.y, width / Zoom(), Container.height / Zoom()};
}

Engine::Rect GraphEditor::GetFullyOnScreenRect(Engine::Rect r) const
{
    // Pushes the rectangle back by the part that sticks out. In a container 800 wide, x 700 with
    // width 200 ends at 900, so x becomes 600. A rectangle that is too wide, or that starts left
    // of the edge, is put at 0; its size does not change.
    r.x = r.width > Container.width || r.x < 0.0f ? 0.0f : r.x - std::max(0.0f, r.xMax() - Container.width);
    r.y = r.height > Container.height || r.y < 0.0f ? 0.0f : r.y - std::max(0.0f, r.yMax() - Container.height);
    return r;
}

Engine::Rect GraphEditor::GetBounds(const std::vector<int>& nodeIndices)
{
    bool any = false;
    Engine::Rect bounds;
    for (int index : nodeIndices)
    {
        const NodeViewState* view = GetViewState(index);
        if (view == nullptr)
            continue;
        // The first rectangle found is taken as it is: a union with the initial empty one could
        // stretch the bounds to the origin. If no index is valid, that empty rectangle is
        // returned.
        bounds = any ? Engine::Rect::Union(bounds, view->GetRect()) : view->GetRect();
        any = true;
    }
    return bounds;
}

Engine::Rect GraphEditor::GetBoundsByIDs(const std::vector<int>& nodeIDs)
{
    std::vector<int> indices;
    indices.reserve(nodeIDs.size());
    for (int id : nodeIDs)
        indices.push_back(GetIndexByID(id));
    return GetBounds(indices);
}

Engine::Rect GraphEditor::GetNodeRect(int id)
{
    const NodeViewState* view = GetViewState(id);
    // This is the screen rectangle stored by the latest Draw, so it lags behind a scroll or zoom
    // made since then.
    return view != nullptr ? view->renderRect : Engine::Rect();
}

Engine::Vector2 GraphEditor::GetNodeEnter(int id)
{
    return LeftMiddle(GetNodeRect(id));
}

Engine::Vector2 GraphEditor::GetNodeExit(int id, int output)
{
    const NodeViewState* view = GetViewState(id);
    if (view == nullptr)
        return {};
    // Output positions are relative to the node's corner, hence the sum below. Without such an
    // output the connection leaves from the middle of the right edge.
    const Engine::Rect& r = view->renderRect;
    if (view->nodeView && output >= 0 && output < static_cast<int>(view->nodeView->Outputs.size()))
        return Engine::Vector2(r.x, r.y) + view->nodeView->Outputs[static_cast<std::size_t>(output)].Position.center();
    return RightMiddle(r);
}

// --- Drawing -------------------------------------------------------------------------------------

void GraphEditor::Draw(const Engine::Rect& container)
{
    // Set before anything else because culling, layout and the centring methods read it.
    Container = container;
    // View data read from a file bypasses SetZoom: keep it within bounds, and the scroll finite.
    SetZoom(Zoom());
    if (!std::isfinite(Scroll().x) || !std::isfinite(Scroll().y))
        SetScroll({});
    if (firstDraw)
    {
        // Cleared before the call, so the first layout is not attempted again even if it throws.
        firstDraw = false;
        OnFirstDraw();
    }
    DrawGrid();
    OnPreDrawGraph();
    AnnotationManager->DrawAnnotations();

    const bool snap = visuals->SnapToGrid;
    const auto grid = static_cast<float>(visuals->GridSpace);
    const int count = NodeCount();
    for (int i = 0; i < count; ++i)
    {
        NodeViewState& view = *ViewStates()[static_cast<std::size_t>(i)];
        // Computed for culled nodes too, because DrawOverlay draws their connections from it.
        view.renderRect = GraphToScreenRect(view.GetRect());
        // Culled: a node outside the container gets no window (it cannot be under the mouse either).
        if (!view.renderRect.Overlaps(Container))
            continue;
        // The node's index serves as the window ID and comes back to DrawNode as its argument, so
        // COMMAND_WINDOW_ID must not be a possible node index.
        const Engine::Rect moved = Gui::Window(
            i, view.renderRect, [this](int id) { DrawNode(id); }, "");
        // Only a window that moved writes its corner back, so drawing never drifts a position.
        if (SameRect(moved, view.renderRect))
            continue;
        // Maps the moved corner back to graph units: at zoom 2, a drag of 10 on screen moves the
        // node by 5. Snapping comes after this conversion, so the grid step does not depend on the
        // zoom.
        Engine::Vector2 position = (Engine::Vector2(moved.x, moved.y) - Scroll()) / Zoom();
        if (snap)
            position = {Core::TarnMath::RoundTo(position.x, grid), Core::TarnMath::RoundTo(position.y, grid)};
        view.Position = position;
    }
    OnPostDrawGraph();

    // With both an adapter and LinesOnTop set, the overlay is not drawn at this point, and that
    // includes the command strip as well as the connections.
    if (!DrawAdapter || !visuals->LinesOnTop)
        DrawOverlay();
    auto current = state;
    current->Draw();
    // The graph handles the event after the state's Draw has had its turn with it.
    HandleGraphInput();
}

void GraphEditor::DrawGrid()
{
    const auto space = static_cast<float>(visuals->GridSpace);
    const float zoom = Zoom();
    // A spacing or zoom of zero would keep the loops below from ending.
    if (space <= 0.0f || zoom <= 0.0f)
        return;
    float a = space;
    // Widens the spacing fourfold until the lines are far enough apart on screen. With a spacing
    // of 20, a limit of 0.5 and zoom 0.25, lines would be 5 apart, which is not above 10; one step
    // makes the spacing 80, or 20 on screen.
    while (a * zoom <= space * visuals->MinGridSpacePercent)
        a *= 4.0f;
    const Engine::Vector2 scroll = Scroll();
    const float step = a * zoom;
    // Starts at the first grid line at or right of the left edge. With a step of 20, zoom 1 and
    // scroll 35, the ceiling of -1.75 is -1, so the first line is at -20 + 35 = 15. The vertical
    // loop does the same.
    for (float x = zoom * a * std::ceil(-scroll.x / a / zoom) + scroll.x; x < Container.width; x += step)
        ImmediateGuiUtils::DrawLine({x, 0.0f}, {x, Container.height}, visuals->GridColor);
    for (float y = zoom * a * std::ceil(-scroll.y / a / zoom) + scroll.y; y < Container.height; y += step)
        ImmediateGuiUtils::DrawLine({0.0f, y}, {Container.width, y}, visuals->GridColor);
}

void GraphEditor::OnFirstDraw()
{
    // Done on the first draw rather than in Initialize because the layout needs the container,
    // which is known only by now.
    LayoutIfNecessary();
}

void GraphEditor::DrawNode(int windowID)
{
    const int index = windowID;
    NodeViewState* view = GetViewState(index);
    if (view == nullptr)
        return;
    const Engine::GuiEvent& event = Gui::CurrentEvent();
    const Engine::Vector2 localMouse = event.mousePosition;
    // The mouse position is local to the window, so it goes through graph units. For a node at x
    // 100 with zoom 2 and scroll 0, local x 10 is graph x 105 and screen x 210.
    const Engine::Vector2 screenMouse = GraphToScreenPoint(view->Position + localMouse / Zoom());
    const Engine::Rect r(0.0f, 0.0f, visuals->NodeWidth * Zoom(), visuals->NodeHeight * Zoom());
    // A view that throws a standard exception spoils its own node alone: the error is drawn in its
    // place, and input to that node is still dispatched.
    try
    {
        const bool editing = dynamic_cast<States::EditNodeState*>(state.get()) != nullptr;
        // Edit views are limited to selected nodes, so the others look as usual while one is being
        // edited.
        if (editing && view->nodeEditView && SelectionManager->IsSelected(index))
            view->nodeEditView->Draw(r);
        else if (view->nodeView)
        {
            view->nodeView->Draw(r);
            view->nodeView->DrawOutputs(GetChildren(index));
        }
        else
            DrawDefaultNode(index, r);
    }
    catch (const std::exception& failure)
    {
        DrawBrokenNode(index, r, std::string(failure.what()) + " : " + Engine::StackTraceText());
    }
    // Comes after the drawing, so that controls inside the view meet the event first.
    DispatchNodeInput(index, localMouse, screenMouse);
    // Dragging is offered last, after the state has seen the press. The event is read again
    // because the steps before may have changed it.
    if (!ReadOnly && Gui::CurrentEvent().button == 0)
        Gui::DragWindow();
}

void GraphEditor::DispatchNodeInput(int index, Engine::Vector2 localMouse, Engine::Vector2 screenMouse)
{
    const Engine::GuiEvent& event = Gui::CurrentEvent();
    // Commands have no case here; HandleGraphInput deals with them for the graph as a whole.
    switch (event.type)
    {
    case Engine::EventType::MouseDown:
        OnNodeMouseDown(index, localMouse);
        break;
    case Engine::EventType::MouseUp:
        OnNodeMouseUp(index, localMouse);
        break;
    case Engine::EventType::MouseDrag:
        OnNodeMouseMove(index, localMouse);
        break;
    case Engine::EventType::ScrollWheel:
        OnNodeMouseWheel(index, event.delta.y, screenMouse);
        break;
    default:
        break;
    }
}

void GraphEditor::DrawDefaultNode(int, const Engine::Rect&) {}

void GraphEditor::DrawBrokenNode(int, const Engine::Rect& r, const std::string& error)
{
    ImmediateGuiUtils::DrawBox(r, Engine::GuiContent(), Engine::Color(1.0f, 0.0f, 1.0f, 1.0f), EditorBlack);
    // The text starts 20 below the top edge. On a node zoomed down to a height of 15 the area gets
    // height 0 instead of -5.
    Gui::TextArea(Engine::Rect(r.x, r.y + 20.0f, r.width, std::max(0.0f, r.height - 20.0f)), error);
}

Engine::Color GraphEditor::GetConnectionColor(int, int)
{
    return Engine::Color(visuals->ConnectionColor);
}

bool GraphEditor::ConnectionVisible(Engine::Vector2 start, Engine::Vector2 end) const
{
    // The margin of 1 on each side gives a level or upright line some area; without it the box
    // would have no height or no width to overlap with.
    const Engine::Rect span =
        Engine::Rect::MinMaxRect(std::min(start.x, end.x) - 1.0f, std::min(start.y, end.y) - 1.0f,
                                 std::max(start.x, end.x) + 1.0f, std::max(start.y, end.y) + 1.0f);
    return span.Overlaps(Container);
}

bool GraphEditor::ReachesIntoView(const NodeViewState& parent, const std::vector<int>& children)
{
    for (int child : children)
        if (const NodeViewState* target = GetViewState(child))
            if (Engine::Rect::Union(parent.renderRect, target->renderRect).Overlaps(Container))
                return true;
    return false;
}

void GraphEditor::DrawOverlay()
{
    const int count = NodeCount();
    const auto* connectionEdit = dynamic_cast<const States::ConnectionEditState*>(state.get());
    const Engine::Color transparent;
    // Connections of culled nodes matter to what is drawn and to label clicks only.
    const Engine::EventType eventType = Gui::CurrentEvent().type;
    // Press and release are both included because DrawOutputLabel needs the pair to recognise a
    // click.
    const bool seeCulled = eventType == Engine::EventType::Repaint || eventType == Engine::EventType::MouseDown ||
                           eventType == Engine::EventType::MouseUp;
    for (int i = 0; i < count; ++i)
    {
        NodeViewState& parent = *ViewStates()[static_cast<std::size_t>(i)];
        if (!parent.nodeView)
            continue;
        const bool culled = !parent.renderRect.Overlaps(Container);
        // A visible node without outputs has nothing to draw. A culled one is not dismissed for
        // that reason yet, as its outputs may simply not have been measured.
        if ((culled && !seeCulled) || (!culled && parent.nodeView->Outputs.empty()))
            continue;
        const std::vector<int> children = GetChildren(i);
        if (culled)
        {
            // A node culled from the window pass still has its connections into the view drawn and
            // clickable: its pins are measured here instead (on repaints, as its window would).
            if (!ReachesIntoView(parent, children))
                continue;
            if (eventType == Engine::EventType::Repaint)
                parent.nodeView->StoreRects(
                    Engine::Rect(0.0f, 0.0f, visuals->NodeWidth * Zoom(), visuals->NodeHeight * Zoom()));
            if (parent.nodeView->Outputs.empty())
                continue;
        }
        const std::vector<NodeViews::NodeViewOutput>& outputs = parent.nodeView->Outputs;
        for (int c = 0; c < static_cast<int>(outputs.size()); ++c)
        {
            // Outputs and children are matched by position. With three outputs and the child list
            // {4}, output 0 leads to node 4 and the other two count as unconnected.
            const int child = c < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(c)] : -1;
            const bool edited =
                connectionEdit != nullptr && connectionEdit->Node == i && connectionEdit->OutputIndex == c;
            const Engine::Color highlight = edited ? Engine::Color(visuals->EditConnectionColor) : transparent;
            NodeViewState* target = child >= 0 ? GetViewState(child) : nullptr;
            if (target != nullptr)
            {
                if (DrawSelectableConnection(parent, *target, c, parent.GetConnectionLabel(c), GetConnectionColor(i, c),
                                             highlight))
                    EnterConnectionEditState(i, c);
            }
            else if (outputs.size() > 1 &&
                     outputs[static_cast<std::size_t>(c)].State != NodeViews::NodeViewOutputState::Add)
            {
                // With several outputs, an unconnected one is labelled next to its pin to tell
                // them apart, and the label makes it selectable although there is no line.
                const Engine::Rect& pin = outputs[static_cast<std::size_t>(c)].Position;
                const Engine::Vector2 origin(parent.renderRect.x + pin.xMax() + 2.0f, parent.renderRect.y + pin.yMin());
                if (!parent.renderRect.Overlaps(Container))
                    continue;
                if (DrawOutputLabel(parent.GetConnectionLabel(c), origin, highlight, false))
                    EnterConnectionEditState(i, c);
            }
        }
    }
    auto current = state;
    current->OverlayDraw();
    if (!ReadOnly)
    {
        Gui::Window(
            COMMAND_WINDOW_ID, GetCommandRect(), [this](int id) { DrawCommands(id); }, "");
        // Raised on each pass, so a node window that was clicked or dragged does not cover the
        // command strip.
        Gui::BringWindowToFront(COMMAND_WINDOW_ID);
    }
    if (visuals->DrawInfo)
        DrawInfo();
}

bool GraphEditor::DrawSelectableConnection(NodeViewState& a, NodeViewState& b, int ci, const std::string& label,
                                           const Engine::Color& color, const Engine::Color& highlight)
{
    // A provisional start, replaced by the centre of the pin if that output exists. A hidden
    // output draws nothing and reports no click.
    Engine::Vector2 start = RightMiddle(a.renderRect);
    if (a.nodeView && static_cast<int>(a.nodeView->Outputs.size()) > ci)
    {
        const NodeViews::NodeViewOutput& output = a.nodeView->Outputs[static_cast<std::size_t>(ci)];
        if (output.State == NodeViews::NodeViewOutputState::Hidden)
            return false;
        start = Engine::Vector2(a.renderRect.x, a.renderRect.y) + output.Position.center();
    }
    const Engine::Vector2 end = LeftMiddle(b.renderRect);
    // Culled: a connection whose span lies outside the container draws nothing and cannot be clicked.
    if (!ConnectionVisible(start, end))
        return false;
    // The highlight goes first at twice the width, so it shows as a rim on both sides of the
    // normal line.
    if (!IsTransparent(highlight))
        DrawLine(start, end, highlight, visuals->ConnectionWidth * 2.0f);
    DrawLine(start, end, color, visuals->ConnectionWidth);
    // The label at the middle of the line is the clickable part; presses elsewhere on the line
    // select nothing.
    return DrawOutputLabel(label, (start + end) * 0.5f, highlight, true);
}

void GraphEditor::DrawLine(Engine::Vector2 start, Engine::Vector2 end, const Engine::Color& color, float width)
{
    if (!DrawAdapter)
    {
        // The plain line has no width, so the wider highlight differs from the normal line by
        // colour alone.
        ImmediateGuiUtils::DrawLine(start, end, color);
        return;
    }
    // Each tangent point lies a third of the horizontal distance inwards, at the height of its own
    // end. From (0, 0) to (90, 60) they are (30, 0) and (60, 60), so a curve leaves and arrives
    // level.
    const float t = std::abs(start.x - end.x) / 3.0f;
    DrawAdapter->DrawConnection({start.x, start.y, 0.0f}, {end.x, end.y, 0.0f}, {start.x + t, start.y, 0.0f},
                                {end.x - t, end.y, 0.0f}, color, width);
}

bool GraphEditor::DrawOutputLabel(std::string_view text, Engine::Vector2 origin, const Engine::Color& highlight,
                                  bool center)
{
    const int control = Engine::GuiUtility::GetControlId(Engine::FocusType::Passive);
    const Engine::GuiStyle& style = ImmediateGuiUtils::TextStyle();
    const Engine::Vector2 size = style.CalcSize(Engine::GuiContent(text));
    // Decides whether the origin is the middle of the box or its top left corner. Text 40 wide
    // makes a box of 50; at x 100 it spans 75 to 125 when centred and 100 to 150 otherwise.
    const float k = center ? 0.5f : 0.0f;
    const Engine::Rect rect(origin.x - k * (size.x + 10.0f), origin.y - k * (size.y + 3.0f), size.x + 10.0f,
                            size.y + 3.0f);
    bool clicked = false;
    const Engine::GuiEvent& event = Gui::CurrentEvent();
    if (rect.Contains(event.mousePosition))
    {
        const float now = Engine::Time::RealtimeSinceStartup();
        if (event.type == Engine::EventType::MouseDown)
        {
            // All labels share this one record of the latest press, so the control ID is kept with
            // the time to tell which label was pressed.
            labelDownTime = now;
            labelDownControl = control;
        }
        else if (event.type == Engine::EventType::MouseUp)
        {
            // A click needs the release on the same label within the time limit; a longer hold
            // does not count. The negative time set afterwards marks that no press is pending, so
            // one press cannot give two clicks.
            clicked = labelDownControl == control && labelDownTime >= 0.0f && now - labelDownTime < LABEL_CLICK_SECONDS;
            labelDownTime = -1.0f;
        }
    }
    ImmediateGuiUtils::DrawBox(rect, Engine::GuiContent(text), Engine::Color(visuals->LabelColor), highlight, style);
    return clicked;
}

void GraphEditor::DrawCommands(int)
{
    DrawExternalCommands();
    GuiLayout::Label("______________________");
    std::string name(state->ClassName());
    // Shows the class name without the word, so "EditNodeState" reads "EditNode". The search
    // restarts from the beginning after each removal, until none is left.
    for (std::size_t at = name.find("State"); at != std::string::npos; at = name.find("State"))
        name.erase(at, 5);
    GuiLayout::Label(Engine::GuiContent(name));
    DrawAdditionalStateCommands();
    auto current = state;
    current->CommandDraw();
    GuiLayout::FlexibleSpace();
    if (GuiLayout::Button("Auto Layout"))
        LayoutGraph();
    if (GuiLayout::Button("Reset Pan/Zoom"))
    {
        SetScroll({});
        // Still goes through the clamp, so bounds that exclude 1 give the nearest bound instead.
        SetZoom(1.0f);
    }
    const std::string readout = Scroll().ToString() + " " + Engine::Format("{0:0.000}", Zoom());
    const Engine::Rect box = GuiLayout::GetRect(Engine::GuiContent(readout), Gui::Skin().box,
                                                {GuiLayout::Width(COMMAND_WIDTH), GuiLayout::Height(20.0f)});
    ImmediateGuiUtils::DrawBox(box, Engine::GuiContent(readout), EditorGrey, EditorBlack);
    visuals->SnapToGrid = GuiLayout::Toggle(visuals->SnapToGrid, "Grid Snap");
}

void GraphEditor::DrawInfo()
{
    const Engine::Vector2 mouse = Gui::CurrentEvent().mousePosition;
    ImmediateGuiUtils::DrawBox(Engine::Rect(0.0f, Container.height - 41.0f, 200.0f, 17.0f),
                               Engine::GuiContent("mouse " + mouse.ToString()), EditorGrey, EditorBlack);
    ImmediateGuiUtils::DrawBox(Engine::Rect(0.0f, Container.height - 20.0f, 200.0f, 17.0f),
                               Engine::GuiContent("graph " + ScreenToGraphPoint(mouse).ToString()), EditorGrey,
                               EditorBlack);
    // A read-only editor gets no command strip from DrawOverlay, so the reset button is offered
    // here instead.
    if (ReadOnly && Gui::Button(Engine::Rect(210.0f, Container.height - 41.0f, 200.0f, 17.0f), "Reset Pan/Zoom"))
    {
        SetScroll({});
        SetZoom(1.0f);
    }
}

void GraphEditor::ResetFocus()
{
    // Focus is taken from a text field by giving it to an empty label of no size. The name applies
    // to the next control drawn, so it must be set just before the label, and FocusControl can
    // refer to it afterwards.
    Gui::SetNextControlName("Focus Dummy");
    Gui::Label(Engine::Rect(), Engine::GuiContent());
    Gui::FocusControl("Focus Dummy");
}

} // namespace Tarn::Plotweaver::Graph
