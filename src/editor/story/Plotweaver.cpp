/*
 * Edits a story graph on top of GraphEditor: mouse input and commands become changes to nodes and
 * connections, and the entry box, title and node markers are added to the drawing. Nodes are
 * addressed by their index in allNodes, while NodeID ties a node to its view record;
 * RefreshNodesAndViews rebuilds the maps between them after nodes come or go. A negative index
 * stands for the graph's entry. Pasting, duplicating and destroying deleted nodes wait for Update,
 * so they do not change the lists in the middle of drawing.
 */
#include "editor/story/Plotweaver.h"

#include "core/NotifyManager.h"
#include "editor/AnnotationManager.h"
#include "editor/GraphDrawingAssets.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/ConnectDragState.h"
#include "editor/story/NewNodeState.h"
#include "editor/story/StoryEditorHelpers.h"
#include "editor/story/VignetteConnectionEditState.h"
#include "editor/story/VignetteNodeEditState.h"
#include "editor/story/VignetteNodeSelectedState.h"
#include "editor/story/VignetteNodeView.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/GuiSystem.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/graph/VignetteException.h"

#include <algorithm>

namespace Tarn::Plotweaver::PlotweaverCore
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Engine::GuiLayout;
using VignetteData::OutputRule;
using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;

namespace
{
constexpr Engine::Color StoryWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color StoryBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color StoryClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Engine::Color RimRed{1.0f, 0.0f, 0.0f, 1.0f};

const Core::Notify& EditorLog()
{
    return Core::LoggerOf<Plotweaver>();
}

// The centre stays where it is: {10, 10, 100, 50} grown by 5 becomes {5, 5, 110, 60}.
Engine::Rect Grown(const Engine::Rect& r, float by)
{
    return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by};
}
} // namespace

// Grows the list when it is too short: a parent with one child that is given output 3 ends with
// four entries, of which 1 and 2 are empty. A null child empties the output, and a negative output
// changes nothing.
void SetChildAt(VignetteNode& parent, int output, VignetteNode* child)
{
    if (output < 0)
        return;
    if (static_cast<int>(parent.Children.size()) <= output)
        parent.Children.resize(static_cast<std::size_t>(output) + 1);
    parent.Children[static_cast<std::size_t>(output)] = Engine::Ref<VignetteNode>(child);
}

Plotweaver::Plotweaver(VignetteGraph& head_, PlotweaverDataController& dataController_)
    : head(head_), dataController(dataController_)
{
    DrawAdapter = std::make_shared<Graph::DrawAdapter>();
    if (ClipboardManager != nullptr)
        clipboard = ClipboardManager->GetClipboard(head.GetType());
    dataController.SetVignetteHead(&head);
    graphViewState = dataController.GetOrCreateViewState();
    allNodes = dataController.GetAllNodeAssets();
    Initialize();
    RefreshNodesAndViews();
    // The entry box has a record of its own outside the node records. A stored position is kept,
    // while the size is taken from the visuals each time the editor is built.
    if (!graphViewState->HeadViewState)
    {
        graphViewState->HeadViewState = std::make_shared<Graph::NodeViewState>();
        graphViewState->HeadViewState->Position = {static_cast<float>(visuals->GridSpace), visuals->NodeHeight};
    }
    graphViewState->HeadViewState->scale = {visuals->NodeWidth, visuals->NodeHeight};
    ReadOnly = false;
}

Plotweaver::~Plotweaver() = default;

// --- Nodes and views -----------------------------------------------------------------------------

void Plotweaver::RefreshNodesAndViews()
{
    // Brings nodes, indices and view records back into agreement: nodes get unique IDs, records
    // without a node are dropped, nodes without a record get one, and the selection loses indices
    // that lead nowhere. Indices taken before this call may stand for other nodes after it.
    dataController.UpgradeDataIfNecessary();
    allNodes = dataController.GetAllNodeAssets();
    nodeIndices.clear();
    idsToNodes.clear();
    idsToNodeViews.clear();

    // Found over the whole list before anything is repaired, so a new ID cannot collide with a
    // node further down. IDs 3, 7, 3 give a highest of 7, and the third node becomes 8.
    int highestID = 0;
    for (const VignetteNode* node : allNodes)
        if (node != nullptr)
            highestID = std::max(highestID, node->NodeID);
    for (int i = 0; i < static_cast<int>(allNodes.size()); ++i)
    {
        VignetteNode* node = allNodes[static_cast<std::size_t>(i)];
        if (node == nullptr)
            continue;
        if (const auto earlier = idsToNodes.find(node->NodeID); earlier != idsToNodes.end())
        {
            EditorLog().Error("Found duplicate NodeID for " + earlier->second->ToString() + " and " + node->ToString());
            // Repaired here, so the report comes once: the later node takes an unused ID.
            node->NodeID = ++highestID;
        }
        idsToNodes[node->NodeID] = node;
        nodeIndices[node] = i;
    }

    std::vector<std::shared_ptr<Graph::NodeViewState>>& views = ViewStates();
    // Runs from the end so that erasing a record does not shift those still to be looked at. Of
    // two records with the same ID, the one later in the list is met first and stays.
    for (int k = static_cast<int>(views.size()) - 1; k >= 0; --k)
    {
        Graph::NodeViewState& record = *views[static_cast<std::size_t>(k)];
        const bool known = idsToNodes.contains(record.ID);
        // ID 0 is what a broken record holds; a node whose NodeID is 0 keeps its record all the same.
        if (record.ID == 0 && !known)
        {
            EditorLog().Error("Found illegal view state at index " + std::to_string(k) +
                              ". Removing. This may happen due to a Hostkit Redo bug.");
            views.erase(views.begin() + k);
        }
        else if (known)
        {
            if (!idsToNodeViews.emplace(record.ID, &record).second)
            {
                EditorLog().Error("Found duplicate viewstates for node " + std::to_string(record.ID));
                views.erase(views.begin() + k);
            }
        }
        else
        {
            EditorLog().Error("Found viewstate that references a node that does not exist at index " +
                              std::to_string(k));
            views.erase(views.begin() + k);
        }
    }
    // Erasing moved records: the map is made again from what is left.
    idsToNodeViews.clear();
    for (const std::shared_ptr<Graph::NodeViewState>& record : views)
        idsToNodeViews[record->ID] = record.get();

    for (VignetteNode* node : allNodes)
    {
        if (node == nullptr)
            continue;
        if (const auto record = idsToNodeViews.find(node->NodeID); record != idsToNodeViews.end())
            BindToViews(*node, *record->second, VignetteNode::StaticType());
        else
        {
            EditorLog().Error("No view state found for node " + node->ToString() +
                              ". Generating one now. This may happen due to a Hostkit Redo bug.");
            AddNodeView(*node, newNodePos);
        }
    }
    // Sorting waits until missing records have been appended. The ID map survives it, because it
    // points at the records and not at their places in the list.
    std::stable_sort(views.begin(), views.end(), Graph::ViewStateComparer());
    CleanSelection();
}

// The list owns the record and idsToNodeViews holds a plain pointer to it, so a map entry is good
// only while the record stays in the list.
void Plotweaver::AddNodeView(VignetteNode& node, Engine::Vector2 position)
{
    auto record = std::make_shared<Graph::NodeViewState>();
    record->Position = position;
    record->scale = {visuals->NodeWidth, visuals->NodeHeight};
    record->ID = node.NodeID;
    ViewStates().push_back(record);
    idsToNodeViews[node.NodeID] = record.get();
    BindToViews(node, *record, VignetteNode::StaticType());
}

int Plotweaver::GetIndex(const VignetteNode* node) const
{
    const auto found = std::find(allNodes.begin(), allNodes.end(), node);
    return found == allNodes.end() || node == nullptr ? -1 : static_cast<int>(found - allNodes.begin());
}

VignetteNode* Plotweaver::GetNode(int nodeID) const
{
    const auto found = idsToNodes.find(nodeID);
    return found != idsToNodes.end() ? found->second : nullptr;
}

VignetteNode* Plotweaver::NodeAt(int index) const
{
    return index >= 0 && index < static_cast<int>(allNodes.size()) ? allNodes[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

int Plotweaver::GetRootID()
{
    // A graph without an entry has no root: it is not laid out automatically.
    return GetIndex(head.Entry.GetIfPresent());
}

// The entry's record is not in the node list. Code here that means a node calls
// GraphEditor::GetViewState by name, so a -1 from a failed lookup does not reach this branch.
Graph::NodeViewState* Plotweaver::GetViewState(int id)
{
    if (id < 0)
        return graphViewState->HeadViewState.get();
    return GraphEditor::GetViewState(id);
}

int Plotweaver::GetIndexByID(int id)
{
    return GetIndex(GetNode(id));
}

int Plotweaver::GetIDByIndex(int index)
{
    const VignetteNode* node = NodeAt(index);
    return node != nullptr ? node->NodeID : -1;
}

// Keeps one place per output, so the position is the output number: outputs leading to the node at
// index 4, to nothing and to the node at index 2 give {4, -1, 2}.
std::vector<int> Plotweaver::GetChildren(int index)
{
    const VignetteNode* node = NodeAt(index);
    if (node == nullptr)
    {
        EditorLog().Error("Node " + std::to_string(index) + "() has a null child.");
        return {};
    }
    std::vector<int> children;
    children.reserve(node->Children.size());
    for (const Engine::Ref<VignetteNode>& child : node->Children)
    {
        const auto found = nodeIndices.find(child.GetIfPresent());
        children.push_back(found != nodeIndices.end() ? found->second : -1);
    }
    return children;
}

std::string Plotweaver::GetNameForType(const Engine::TypeInfo& type)
{
    if (const auto* menu = type.GetAttribute<VignetteData::NodeMenuAttribute>(true))
        return menu->DisplayName();
    return type.Name();
}

const Engine::TypeInfo& Plotweaver::GetDefaultView()
{
    return NodeViews::VignetteNodeView::StaticType();
}

std::vector<VignetteNode*> Plotweaver::GetAllSelectedVignetteNodes() const
{
    std::vector<VignetteNode*> nodes;
    for (int index : SelectionManager->AllSelected)
        if (VignetteNode* node = NodeAt(index))
            nodes.push_back(node);
    return nodes;
}

std::vector<Engine::Vector2> Plotweaver::GetAllSelectedPositions()
{
    std::vector<Engine::Vector2> positions;
    for (int index : SelectionManager->AllSelected)
        if (const Graph::NodeViewState* view = GraphEditor::GetViewState(index))
            positions.push_back(view->Position);
    return positions;
}

void Plotweaver::CleanSelection()
{
    if (!SelectionManager)
        return;
    std::vector<int>& selected = SelectionManager->AllSelected;
    selected.erase(
        std::remove_if(selected.begin(), selected.end(), [this](int index) { return NodeAt(index) == nullptr; }),
        selected.end());
}

// --- States and input ----------------------------------------------------------------------------

void Plotweaver::EnterEditState()
{
    EnterState(std::make_shared<States::VignetteNodeEditState>(*this));
}

void Plotweaver::EnterSelectedState()
{
    EnterState(std::make_shared<States::VignetteNodeSelectedState>(*this));
}

void Plotweaver::EnterConnectionEditState(int node, int childIndex)
{
    EnterState(std::make_shared<States::VignetteConnectionEditState>(*this, node, childIndex));
}

void Plotweaver::EnterCreateNodeState(int source, int output, Engine::Vector2 position)
{
    EnterState(std::make_shared<States::NewNodeState>(*this, source, output, position));
}

void Plotweaver::OnSelectionChanged()
{
    GraphEditor::OnSelectionChanged();
    std::vector<Engine::Object*> selected;
    for (VignetteNode* node : GetAllSelectedVignetteNodes())
        selected.push_back(node);
    dataController.SelectNodes(selected);
}

void Plotweaver::OnNodeMouseDown(int index, Engine::Vector2 localMouse)
{
    Engine::GuiEvent& event = Gui::CurrentEvent();
    const Graph::NodeViewState* view = GraphEditor::GetViewState(index);
    // A left press on an output pin of an editable graph starts a connection; other presses go to
    // the base class. Where pins overlap the last match wins, because the loop does not stop at
    // the first. Using the event and returning keeps the base class from handling the same press
    // as a click on the node.
    if (!ReadOnly && event.button == 0 && view != nullptr && view->nodeView)
    {
        int pressed = -1;
        const std::vector<Graph::NodeViews::NodeViewOutput>& outputs = view->nodeView->Outputs;
        for (int k = 0; k < static_cast<int>(outputs.size()); ++k)
            if (outputs[static_cast<std::size_t>(k)].Position.Contains(localMouse))
                pressed = k;
        if (pressed >= 0)
        {
            EnterState(std::make_shared<States::ConnectDragState>(*this, index, pressed));
            event.Use();
            return;
        }
    }
    GraphEditor::OnNodeMouseDown(index, localMouse);
}

// --- Per frame -----------------------------------------------------------------------------------

void Plotweaver::Update()
{
    GraphEditor::Update();
    // The member is cleared before the action runs, so an action can schedule another one without
    // it being wiped afterwards.
    if (nextFrameAction)
    {
        const std::function<void()> action = std::move(nextFrameAction);
        nextFrameAction = nullptr;
        action();
    }
    if (!toDelete.empty())
    {
        // DeleteNode has already taken these nodes out of the graph and the view records. The
        // refresh waits until the queue is empty, so that it does not run once per node.
        while (!toDelete.empty())
        {
            dataController.DeleteNode(toDelete.front());
            toDelete.pop_front();
        }
        RefreshNodesAndViews();
        dataController.SaveData();
    }
    // Only a frame with input can have changed what an edit changes; a drag ends when the mouse is up.
    if (inputSinceUpdate_ && !mouseHeld_)
    {
        dataController.EndOfUpdate();
        inputSinceUpdate_ = false;
    }
}

// --- Drawing -------------------------------------------------------------------------------------

void Plotweaver::Draw(const Engine::Rect& container)
{
    // Without a current GUI system the last known button state is kept. Input is collected over
    // the passes: one event that is neither layout nor repaint is enough, and the flag stays set
    // until Update has closed the edit.
    if (const Engine::GuiSystem* gui = Engine::GuiSystem::CurrentOrNull())
        mouseHeld_ = gui->ButtonsHeld();
    const Engine::EventType type = Engine::Gui::CurrentEvent().type;
    inputSinceUpdate_ = inputSinceUpdate_ || (type != Engine::EventType::Layout && type != Engine::EventType::Repaint);
    if (NodeCount() != static_cast<int>(allNodes.size()))
    {
        EditorLog().Error("Nodes and node view count mismatch. " + std::to_string(allNodes.size()) + " " +
                          std::to_string(NodeCount()));
        RefreshNodesAndViews();
    }
    GraphEditor::Draw(container);
}

void Plotweaver::PlaceHead()
{
    // At the left edge, halfway down: in a container 600 high, a box 100 high gets y = 300 - 50 =
    // 250.
    HeadView().Position = {0.0f, Container.height * 0.5f - visuals->NodeHeight * 0.5f};
}

void Plotweaver::OnFirstDraw()
{
    PlaceHead();
    GraphEditor::OnFirstDraw();
}

void Plotweaver::LayoutGraph()
{
    PlaceHead();
    GraphEditor::LayoutGraph();
}

void Plotweaver::OnPreDrawGraph()
{
    Graph::NodeViewState& headView = HeadView();
    headView.renderRect = GraphToScreenRect(headView.GetRect());
    const Engine::Rect moved = Gui::Window(
        HEAD_WINDOW_ID, headView.renderRect, [this](int id) { DrawHead(id); }, "");
    // Without this return the position would be converted back and snapped in each pass, even when
    // the box was not dragged.
    if (moved.x == headView.renderRect.x && moved.y == headView.renderRect.y)
        return;
    // Undoes scroll, then zoom. With a scroll of (50, 30) and a zoom of 2, a window at (250, 130)
    // gives (100, 50); on a grid of 40 the ratios 2.5 and 1.25 round to 3 and 1, so the box lands
    // on (120, 40).
    Engine::Vector2 position = (Engine::Vector2(moved.x, moved.y) - Scroll()) / Zoom();
    if (visuals->SnapToGrid)
    {
        const auto grid = static_cast<float>(visuals->GridSpace);
        position = {std::round(position.x / grid) * grid, std::round(position.y / grid) * grid};
    }
    headView.Position = position;
}

void Plotweaver::DrawHead(int)
{
    // Window coordinates: the box starts at (0, 0) and the zoom is applied here. The pin is a
    // square against the right edge, centred vertically; its dot takes 85 percent of the width, 17
    // for a pin of 20, and is pushed to the right.
    const Engine::Rect r(0.0f, 0.0f, visuals->NodeWidth * Zoom(), visuals->NodeHeight * Zoom());
    ImmediateGuiUtils::DrawBox(r, Engine::GuiContent(" -- Graph Entry -- "), StoryWhite, StoryBlack);
    const float w = r.width * Graph::NodeViews::NodeView::PIN_RATIO;
    const Engine::Rect pin(r.xMax() - w, r.center().y - w / 2.0f, w, w);
    Gui::DrawTexture(Engine::Rect(pin.xMax() - w * 0.85f, pin.y, w * 0.85f, w * 0.85f),
                     Graph::Drawing::GraphDrawingAssets::GrayDotTexture());
    Engine::GuiEvent& event = Gui::CurrentEvent();
    // A connection dragged from the entry keeps the mouse in this window: it goes on from here.
    if (auto* drag = dynamic_cast<States::ConnectDragState*>(state.get()); drag != nullptr && drag->source < 0)
    {
        // The mouse is relative to this window, so the window's corner is added: (10, 5) in a box
        // drawn at (100, 200) is handed on as (110, 205).
        const Engine::Vector2 screen(HeadView().renderRect.x + event.mousePosition.x,
                                     HeadView().renderRect.y + event.mousePosition.y);
        if (event.type == Engine::EventType::MouseDrag)
            drag->Track(screen);
        else if (event.type == Engine::EventType::MouseUp && event.button == 0)
            drag->Drop(screen, -1, {});
        else if (event.type == Engine::EventType::MouseDown && event.button == 1)
            EnterIdleState();
        // Returning here keeps a running drag from also selecting the graph or moving the box.
        return;
    }
    if (ReadOnly)
        return;
    if (event.type == Engine::EventType::MouseDown && event.button == 0)
    {
        if (pin.Contains(event.mousePosition))
        {
            // The window ID is passed where a node index is expected. It has to be negative, since
            // ConnectNodes, CreateNewNode and DeleteConnection recognise the entry by that.
            EnterState(std::make_shared<States::ConnectDragState>(*this, HEAD_WINDOW_ID, 0));
            event.Use();
            return;
        }
        if (r.Contains(event.mousePosition))
            dataController.SelectNodes({&head});
    }
    if (event.button == 0)
        Gui::DragWindow();
}

Engine::Color Plotweaver::SeverityColor(Graph::MessageTypes severity) const
{
    // Error leaves the switch and shares the last return, so a value outside the enumeration is
    // coloured as an error too.
    switch (severity)
    {
    case Graph::MessageTypes::Debug:
        return Engine::Color(visuals->DebugColor);
    case Graph::MessageTypes::Info:
        return Engine::Color(visuals->InfoColor);
    case Graph::MessageTypes::Warning:
        return Engine::Color(visuals->WarningColor);
    case Graph::MessageTypes::Error:
        break;
    }
    return Engine::Color(visuals->ErrorColor);
}

void Plotweaver::DrawOverlay()
{
    if (VignetteNode* entry = head.Entry.GetIfPresent())
        if (Graph::NodeViewState* entryView = GraphEditor::GetViewState(GetIndex(entry)))
            if (DrawSelectableConnection(HeadView(), *entryView, 0, "Entry", Engine::Color(visuals->ConnectionColor),
                                         StoryClear))
                EnterConnectionEditState(HEAD_WINDOW_ID, 0);
    GraphEditor::DrawOverlay();
    // Centred at the top: in a container 1000 wide the title runs from 150 to 850.
    DrawTitle(Engine::Rect(Container.width * 0.5f - 350.0f, 0.0f, 700.0f, 17.0f));
    for (int i = 0; i < static_cast<int>(allNodes.size()); ++i)
    {
        const VignetteNode* node = allNodes[static_cast<std::size_t>(i)];
        const Graph::NodeViewState* view = GraphEditor::GetViewState(i);
        if (node == nullptr || view == nullptr)
            continue;
        // CurrentNode and VisitedNodes hold NodeIDs, not indices, and a negative CurrentNode means
        // that no node is active. The margins differ so that a node that is both current and
        // visited shows two frames. Validation boxes use both margins and are drawn last, over the
        // play frames.
        if (head.CurrentNode >= 0 && head.CurrentNode == node->NodeID)
            ImmediateGuiUtils::DrawBox(Grown(view->renderRect, 5.0f), Engine::GuiContent(), StoryClear, RimRed);
        if (std::find(head.VisitedNodes.begin(), head.VisitedNodes.end(), node->NodeID) != head.VisitedNodes.end())
            ImmediateGuiUtils::DrawBox(Grown(view->renderRect, 3.0f), Engine::GuiContent(), StoryClear, RimRed);
        if (!view->validation.validations.empty())
        {
            const Engine::Color color = SeverityColor(view->validation.maxSeverity);
            ImmediateGuiUtils::DrawBox(Grown(view->renderRect, 3.0f), Engine::GuiContent(), color, color);
            ImmediateGuiUtils::DrawBox(Grown(view->renderRect, 5.0f), Engine::GuiContent(), color, color);
        }
    }
}

void Plotweaver::DrawTitle(const Engine::Rect& windowRect)
{
    // The unstyled button takes clicks over the whole title, and the box drawn after it is what
    // shows. Bringing the window to the front in each pass keeps it above the node windows.
    Gui::Window(
        TITLE_WINDOW_ID, windowRect,
        [this, windowRect](int)
        {
            const Engine::Rect inside(0.0f, 0.0f, windowRect.width, windowRect.height);
            if (Gui::Button(inside, Engine::GuiContent(), Engine::GuiStyle::None()))
                dataController.SelectNodes({&head});
            ImmediateGuiUtils::DrawBox(inside, Engine::GuiContent(head.VignettePath), StoryWhite, StoryBlack);
        },
        "", Gui::Skin().label);
    Gui::BringWindowToFront(TITLE_WINDOW_ID);
}

void Plotweaver::DrawDefaultNode(int index, const Engine::Rect& r)
{
    const VignetteNode* node = NodeAt(index);
    ImmediateGuiUtils::DrawBox(r, Engine::GuiContent(node != nullptr ? node->GetType().FullName() : std::string()),
                               StoryWhite, StoryBlack);
}

Engine::Color Plotweaver::GetConnectionColor(int parent, int childIndex)
{
    // An overrideOutput of -1 means no hardwire and matches no output, as outputs count from 0.
    const VignetteNode* node = NodeAt(parent);
    if (node != nullptr && childIndex == node->overrideOutput)
        return Engine::Color(visuals->HardConnectionColor);
    return Engine::Color(visuals->ConnectionColor);
}

void Plotweaver::DrawCommands(int id)
{
    if (GuiLayout::Button("Save"))
        SaveGraph();
    if (GuiLayout::Button("Validate"))
        Validate(true);
    // While a note is being edited, neither the button nor the Paste command is handled here. The
    // command can arrive while the button is greyed out, so Paste checks for data again when it
    // runs.
    const bool annotationOpen = AnnotationManager->AnnotationInEdit != nullptr;
    if (!annotationOpen)
    {
        const bool enabled = Gui::Enabled();
        Gui::SetEnabled(enabled && clipboard != nullptr && clipboard->HasPasteData());
        const bool pressed = GuiLayout::Button("Paste");
        Gui::SetEnabled(enabled);
        if (pressed || state->MatchExecuteCommand("Paste"))
            Paste();
    }
    GraphEditor::DrawCommands(id);
}

void Plotweaver::DrawAdditionalStateCommands()
{
    if (GuiLayout::Button("Clear All Hardwire"))
        ClearHardwire();
}

// --- Editing -------------------------------------------------------------------------------------

void Plotweaver::CreateNewNode(int parent, int output, Engine::Vector2 position, const Engine::TypeInfo& type)
{
    // The undo step is registered before anything changes and covers what the connection will
    // touch: the graph for its entry, the parent for its outputs. A negative parent finds no node
    // and leaves the graph alone in the list.
    std::vector<Engine::Object*> touched{&head};
    if (VignetteNode* parentNode = NodeAt(parent))
        touched.push_back(parentNode);
    dataController.RegisterUndo(touched, "Create " + type.Name());
    if (auto* node = dynamic_cast<VignetteNode*>(dataController.CreateNewNode(type)))
    {
        node->Children.clear();
        // The screen position becomes the middle of the node's left edge. With (400, 300), a
        // height of 100, a zoom of 2 and no scroll, 300 - 100 = 200, and the record gets (200,
        // 100).
        newNodePos = position - Engine::Vector2(0.0f, visuals->NodeHeight * 0.5f * Zoom());
        AddNodeView(*node, (newNodePos - Scroll()) / Zoom());
        // Connected before the refresh, while the parent's index still refers to the list the
        // caller took it from.
        if (parent < 0)
            head.Entry = Engine::Ref<VignetteNode>(node);
        else if (VignetteNode* parentNode = NodeAt(parent))
            SetChildAt(*parentNode, output, node);
    }
    RefreshNodesAndViews();
    OnGraphStructureChange();
}

void Plotweaver::ConnectNodes(int parent, int output, int child)
{
    // An index without a node gives a null child, which empties the entry or the output. A node is
    // not connected to itself.
    VignetteNode* childNode = NodeAt(child);
    if (parent < 0)
    {
        dataController.RegisterUndo({&head}, "Set Entry Connection");
        head.Entry = Engine::Ref<VignetteNode>(childNode);
    }
    else if (VignetteNode* parentNode = NodeAt(parent))
    {
        dataController.RegisterUndo({&head, parentNode}, "Create Connection");
        if (parentNode != childNode)
            SetChildAt(*parentNode, output, childNode);
    }
    dataController.SaveData();
    OnGraphStructureChange();
}

// What becomes of the output depends on the node's output rule. skipUndo is for a caller such as
// DeleteNode that has registered one step for the whole change. An output that does not exist
// leaves the data as it is but still reports a structure change.
void Plotweaver::DeleteConnection(int index, int output, bool skipUndo)
{
    if (index < 0)
    {
        if (!skipUndo)
            dataController.RegisterUndo({&head}, "Delete Entry Connection");
        head.Entry = Engine::Ref<VignetteNode>();
    }
    else
    {
        VignetteNode* node = NodeAt(index);
        if (node == nullptr || output < 0 || output >= static_cast<int>(node->Children.size()))
        {
            OnGraphStructureChange();
            return;
        }
        if (!skipUndo)
            dataController.RegisterUndo({&head, node}, "Delete Connection");
        const auto at = node->Children.begin() + output;
        switch (node->GetOutputRule().Rule())
        {
        // Takes two calls: the first empties the output, the second removes the empty output and
        // moves the later ones down by one.
        case OutputRule::RuleType::Variable:
            if (!at->GetIfPresent())
                node->Children.erase(at);
            else
                *at = Engine::Ref<VignetteNode>();
            break;
        // The outputs of such a node keep their number and places, so the connection is emptied
        // and not erased.
        case OutputRule::RuleType::Static:
            if (!at->GetIfPresent())
            {
                OnGraphStructureChange();
                return;
            }
            *at = Engine::Ref<VignetteNode>();
            break;
        case OutputRule::RuleType::Passthrough:
            node->Children.erase(at);
            break;
        }
    }
    dataController.SaveData();
    OnGraphStructureChange();
}

void Plotweaver::DeleteNode(const std::vector<int>& indices)
{
    // Works in stages: record the undo step, cut the connections, drop the view records, then
    // queue the assets for Update. Indices become pointers first, because a pointer stays right
    // when the list shrinks; duplicates and indices without a node fall out here.
    std::vector<VignetteNode*> deleted;
    for (int index : indices)
        if (VignetteNode* node = NodeAt(index);
            node != nullptr && std::find(deleted.begin(), deleted.end(), node) == deleted.end())
            deleted.push_back(node);
    std::vector<Engine::Object*> touched{&head, graphViewState};
    for (VignetteNode* node : allNodes)
    {
        if (node == nullptr)
            continue;
        const bool isDeleted = std::find(deleted.begin(), deleted.end(), node) != deleted.end();
        // Parents belong in the undo step too, since cutting the connection changes their
        // Children.
        const bool isParent =
            std::any_of(node->Children.begin(), node->Children.end(),
                        [&](const Engine::Ref<VignetteNode>& child)
                        { return std::find(deleted.begin(), deleted.end(), child.GetIfPresent()) != deleted.end(); });
        if (isDeleted || isParent)
            touched.push_back(node);
    }
    dataController.RegisterUndo(touched, "Delete Nodes");

    for (VignetteNode* node : deleted)
    {
        // Connections are cut while allNodes is still complete, as DeleteConnection takes an index
        // into it. The step registered above covers these calls, so they skip their own.
        if (head.Entry.GetIfPresent() == node)
            DeleteConnection(HEAD_WINDOW_ID, 0, true);
        // Highest output first: removing an entry moves the later outputs down.
        for (int parent = 0; parent < static_cast<int>(allNodes.size()); ++parent)
        {
            VignetteNode* parentNode = allNodes[static_cast<std::size_t>(parent)];
            if (parentNode == nullptr)
                continue;
            for (int output = static_cast<int>(parentNode->Children.size()) - 1; output >= 0; --output)
                if (parentNode->Children[static_cast<std::size_t>(output)].GetIfPresent() == node)
                    DeleteConnection(parent, output, true);
        }
    }
    dataController.SaveData();
    for (VignetteNode* node : deleted)
    {
        std::erase_if(head.allNodes,
                      [node](const Engine::Ref<VignetteNode>& entry) { return entry.GetIfPresent() == node; });
        std::erase_if(ViewStates(), [node](const std::shared_ptr<Graph::NodeViewState>& record)
                      { return record->ID == node->NodeID; });
        toDelete.push_back(node);
    }
    dataController.GetOrCreateViewState();
    // Selected indices refer to the list as it was and could stand for other nodes once it
    // shrinks.
    SelectionManager->Clear();
    // The node list follows the data once the assets are gone (next update step); until then the
    // indices of the nodes left must match their view records.
    allNodes.erase(std::remove_if(allNodes.begin(), allNodes.end(),
                                  [&](VignetteNode* node)
                                  { return std::find(deleted.begin(), deleted.end(), node) != deleted.end(); }),
                   allNodes.end());
    nodeIndices.clear();
    for (int i = 0; i < static_cast<int>(allNodes.size()); ++i)
        nodeIndices[allNodes[static_cast<std::size_t>(i)]] = i;
    OnGraphStructureChange();
}

// --- Hardwiring and skipping ---------------------------------------------------------------------

void Plotweaver::ToggleHardwire(int index, int outputIndex)
{
    VignetteNode* node = NodeAt(index);
    if (index < 0 || node == nullptr)
        return;
    // Choosing the hardwired output again removes it: with 2 set, choosing 2 gives -1 and choosing
    // 1 gives 1.
    node->overrideOutput = node->overrideOutput == outputIndex ? -1 : outputIndex;
}

void Plotweaver::ClearHardwire()
{
    for (VignetteNode* node : allNodes)
        if (node != nullptr)
            node->overrideOutput = -1;
}

void Plotweaver::HardwirePath(VignetteNode* target)
{
    // Earlier hardwires are cleared first so that the new path stands alone. They are gone as well
    // when the target cannot be reached and the method throws.
    ClearHardwire();
    // Found from the entry through the children, breadth first (each node's parent is the first node
    // reached that lists it), as the graph's own path does once a play collected its nodes; the
    // graph's node list is not relied on, so an unreachable node fails before the first play too.
    std::unordered_map<const VignetteNode*, VignetteNode*> parents;
    std::deque<VignetteNode*> queue;
    VignetteNode* entry = head.Entry.GetIfPresent();
    if (entry != nullptr)
    {
        parents[entry] = nullptr;
        queue.push_back(entry);
    }
    // Stops once the target has been reached. A node is queued only when emplace adds it, so
    // cycles in the graph end the search. A null target is not in the map; the queue then runs
    // empty and the check below throws.
    while (!queue.empty() && !parents.contains(target))
    {
        VignetteNode* node = queue.front();
        queue.pop_front();
        for (const Engine::Ref<VignetteNode>& child : node->Children)
            if (VignetteNode* next = child.GetIfPresent(); next != nullptr && parents.emplace(next, node).second)
                queue.push_back(next);
    }
    if (target == nullptr || !parents.contains(target))
        throw Runtime::VignetteException(std::string(HARDWIRE_UNREACHABLE_ERROR));
    // Walks back to the entry, whose parent is null. If entry A has outputs {B, C} and C has {D},
    // target D sets output 0 on C, then output 1 on A. When the target is the entry itself nothing
    // is set. Of two outputs to the same child the first is taken.
    for (VignetteNode* step = target; parents[step] != nullptr; step = parents[step])
    {
        VignetteNode* from = parents[step];
        const auto at =
            std::find_if(from->Children.begin(), from->Children.end(),
                         [step](const Engine::Ref<VignetteNode>& child) { return child.GetIfPresent() == step; });
        from->overrideOutput = static_cast<int>(at - from->Children.begin());
    }
}

void Plotweaver::SkipToNode(VignetteNode* targetNode)
{
    // CurrentNode is a NodeID; when no node is active there is nothing to skip from and the call
    // does nothing.
    VignetteNode* current = head.CurrentNode >= 0 ? GetNode(head.CurrentNode) : nullptr;
    if (current == nullptr)
        return;
    // The player's transition exits the current node itself (through its normal exit, so its
    // listeners detach); calling Exit here first would exit it twice.
    if (current->SetNextNode)
        current->SetNextNode(targetNode);
}

// --- Clipboard -----------------------------------------------------------------------------------

std::vector<Graph::Annotation> Plotweaver::GetAllSelectedNotes()
{
    std::vector<int> ids;
    for (const VignetteNode* node : GetAllSelectedVignetteNodes())
        ids.push_back(node->NodeID);
    std::vector<Graph::Annotation> notes;
    for (const auto& note : AnnotationManager->GetAnnotationsForBoundNodes(ids))
        notes.push_back(*note);
    return notes;
}

void Plotweaver::Copy()
{
    if (clipboard == nullptr)
        return;
    clipboard->Copy(GetAllSelectedVignetteNodes(), GetAllSelectedPositions(), GetAllSelectedNotes());
}

void Plotweaver::Paste()
{
    // DrawCommands calls this while drawing, so the work is left to Update. There is room for one
    // action: a later request made before the update replaces this one.
    nextFrameAction = [this]
    {
        if (clipboard == nullptr || !clipboard->HasPasteData())
            return;
        dataController.RegisterUndo({&head, graphViewState}, "Paste");
        CompletePaste(clipboard->Paste(dataController));
    };
}

void Plotweaver::DuplicateNodes()
{
    nextFrameAction = [this]
    {
        if (clipboard == nullptr)
            return;
        dataController.RegisterUndo({&head, graphViewState}, "Duplicate");
        CompletePaste(clipboard->Duplicate(GetAllSelectedVignetteNodes(), GetAllSelectedPositions(),
                                           GetAllSelectedNotes(), dataController));
    };
}

// Gives pasted nodes their records, selects them and rebinds their notes. Nodes and notes are
// shifted by the same offset, so they keep their places relative to each other.
void Plotweaver::CompletePaste(const VignettePasteResult& result)
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < result.Nodes.size(); ++i)
    {
        const Engine::Vector2 position = i < result.Positions.size() ? result.Positions[i] : Engine::Vector2();
        AddNodeView(*result.Nodes[i], position + visuals->PasteOffset);
        ids.push_back(result.Nodes[i]->NodeID);
    }
    SelectionManager->Clear();
    RefreshNodesAndViews();
    // Indices of the new nodes are known only after the refresh, which is why their IDs were
    // collected before it.
    for (int id : ids)
        SelectionManager->AddToSelection(GetIndexByID(id));
    for (Graph::Annotation note : result.Annotations)
    {
        note.Position.x += visuals->PasteOffset.x;
        note.Position.y += visuals->PasteOffset.y;
        // BoundNodes arrive as positions in the paste result and leave as NodeIDs: with new IDs
        // {14, 15}, positions {1, 5} become {15, -1}, and the -1 is erased below. The ids must
        // therefore keep the order of result.Nodes.
        for (int& bound : note.BoundNodes)
            bound = bound >= 0 && bound < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(bound)] : -1;
        std::erase(note.BoundNodes, -1);
        graphViewState->Annotations.push_back(std::make_shared<Graph::Annotation>(note));
    }
}

// --- Validation ----------------------------------------------------------------------------------

void Plotweaver::Validate(bool outputValidation)
{
    Graph::ContentValidation overall;
    for (VignetteNode* node : allNodes)
    {
        if (node == nullptr)
            continue;
        const auto record = idsToNodeViews.find(node->NodeID);
        Graph::ContentValidation found = node->Validate();
        // Added to the total before it is moved into the view record, where DrawOverlay reads it.
        // A node without a record still counts in the total.
        overall.Add(found);
        if (record != idsToNodeViews.end())
            record->second->validation = std::move(found);
    }
    currentGraphValidation = overall;
    if (outputValidation)
        overall.OutputToDebugLog();
}

} // namespace Tarn::Plotweaver::PlotweaverCore
