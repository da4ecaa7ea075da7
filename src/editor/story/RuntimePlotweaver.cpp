/*
 * Lets a playing story's graph be inspected and steered by mouse or touch, through a data
 * controller that saves nothing. In each pass DrawOverlay lays two windows over the graph, and
 * their callbacks read and change the editor's selection, state and zoom. Node presses go to the
 * base class first and then to clickMonitor, which decides whether a release counts as a tap that
 * selects the node. The panel's Hardwire Path and Skip To Node buttons then act on the first
 * selected node. Pinching in Update and the slider in DrawZoom change the same zoom.
 */
#include "editor/story/RuntimePlotweaver.h"

#include "editor/NodeSelectionManager.h"
#include "editor/SelectedNodeState.h"
#include "editor/story/VignetteConnectionEditState.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Resources.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/TouchInput.h"
#include "platform/world/Headset.h"

#include <algorithm>

namespace Tarn::Plotweaver::Runtime
{

using Engine::Gui;
using Engine::GuiLayout;
using VignetteData::VignetteNode;

// --- Data on loaded assets -----------------------------------------------------------------------

Graph::GraphViewState* RuntimePlotweaverDataController::GetOrCreateViewState()
{
    // The first answer is kept, whether loaded or made here, so a failed load is not tried again
    // and later calls share one view state.
    if (view_ != nullptr)
        return view_;
    // The view state's resource path follows from the graph's project path.
    const std::string resource = Engine::AssetDatabase::ResourcePathOf(
        Graph::GraphViewState::PathFor(head != nullptr ? head->VignettePath : ""));
    // An empty resource path skips the load and, like a load that yields null, leads to the fresh
    // view state below.
    view_ = resource.empty() ? nullptr : Engine::Resources::Load<Graph::GraphViewState>(resource);
    if (view_ == nullptr)
    {
        // Only a view state made here is owned, through ownView_; view_ merely points at it or at
        // the loaded one.
        ownView_ = std::make_unique<Graph::GraphViewState>();
        ownView_->SetName(std::string(Graph::GraphViewState::DEFAULT_NAME));
        view_ = ownView_.get();
    }
    return view_;
}

std::vector<VignetteNode*> RuntimePlotweaverDataController::GetAllNodeAssets()
{
    std::vector<VignetteNode*> nodes;
    for (const Engine::Ref<VignetteNode>& entry : head->GetAllNodes())
        if (VignetteNode* node = entry.GetIfPresent())
            nodes.push_back(node);
    // The sort works on a local list of pointers, so the graph keeps its own order. Being stable,
    // it leaves equal NodeIDs as the graph lists them: 3, 1, 3 becomes 1 and then the two 3s in
    // their old order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const VignetteNode* a, const VignetteNode* b) { return a->NodeID < b->NodeID; });
    return nodes;
}

Engine::Object* RuntimePlotweaverDataController::CreateNewNode(const Engine::TypeInfo& type)
{
    // A type that cannot be instantiated gives null, which the caller has to expect.
    if (!type.CanCreate())
        return nullptr;
    std::unique_ptr<Engine::Object> made = type.Create();
    made->SetName(type.Name());
    // made_ owns the object and the caller gets a plain pointer. Growth of the vector moves only
    // the unique_ptr, so pointers handed out earlier stay valid.
    return made_.emplace_back(std::move(made)).get();
}

void RuntimePlotweaverDataController::DeleteNode(Engine::Object* node)
{
    if (node != nullptr)
        Engine::DestroyImmediate(*node);
}

void RuntimePlotweaverDataController::RenameNode(Engine::Object* node, const std::string& name)
{
    if (node != nullptr)
        node->SetName(name);
}

// --- The viewer ----------------------------------------------------------------------------------

RuntimePlotweaver::RuntimePlotweaver(VignetteData::VignetteGraph& head_, RuntimePlotweaverDataController& controller)
    : Plotweaver(head_, controller)
{
    // The story is running: nothing of it is deleted or moved unless the host asks for editing.
    ReadOnly = true;
}

// Turns a position inside a node into a screen point, so that clickMonitor gets both ends of a tap
// in one space. The offset is divided by the zoom to reach graph units: with the node at (100,
// 50), localMouse (20, 10) and zoom 2, the graph point is (110, 55). A node without a view state
// counts as lying at the origin.
Engine::Vector2 RuntimePlotweaver::TapPoint(int index, Engine::Vector2 localMouse)
{
    const Graph::NodeViewState* view = GraphEditor::GetViewState(index);
    return GraphToScreenPoint((view != nullptr ? view->Position : Engine::Vector2()) + localMouse / Zoom());
}

void RuntimePlotweaver::OnNodeMouseDown(int index, Engine::Vector2 localMouse)
{
    Plotweaver::OnNodeMouseDown(index, localMouse);
    clickMonitor.Down(TapPoint(index, localMouse));
}

void RuntimePlotweaver::OnNodeMouseUp(int index, Engine::Vector2 localMouse)
{
    Plotweaver::OnNodeMouseUp(index, localMouse);
    // With any result but 1 the base class's handling of the release stands, and the selection is
    // left alone here.
    if (clickMonitor.Up(TapPoint(index, localMouse)) != 1)
        return;
    if (dynamic_cast<Graph::States::SelectedNodeState*>(state.get()) == nullptr)
        EnterSelectedState();
    // Clearing first makes a tap select this node alone instead of adding it to earlier ones.
    SelectionManager->Clear();
    SelectionManager->AddToSelection(index);
}

void RuntimePlotweaver::Update()
{
    Plotweaver::Update();
    if (Engine::Input::TouchCount() != 2)
        return;
    const Engine::Touch t0 = Engine::Input::GetTouch(0);
    const Engine::Touch t1 = Engine::Input::GetTouch(1);
    // The earlier distance is rebuilt from each touch's delta, so no pinch state has to be kept
    // between updates.
    const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Magnitude();
    const float current = (t1.position - t0.position).Magnitude();
    // Touches count y up from the bottom; the graph's screen space counts it down from the top.
    const Engine::Vector2 middle = t0.position + (t1.position - t0.position) * 0.5f;
    const Engine::Vector2 pivot(middle.x, static_cast<float>(Engine::Screen::Height()) - middle.y);
    // Fingers spreading from 200 to 250 apart pass (200 - 250) * 0.1 = -5; closing fingers pass a
    // positive amount.
    AdjustZoom((previous - current) * 0.1f, pivot);
}

Engine::Rect RuntimePlotweaver::ControlsRect() const
{
    // A strip along the right edge, 60 clear of top and bottom: on a 1000 by 800 screen it is x
    // 880, y 60, width 120, height 680.
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    return {width * 0.88f, 60.0f, width * 0.12f, height - 120.0f};
}

Engine::Rect RuntimePlotweaver::ZoomRect() const
{
    return {0.0f, 60.0f, static_cast<float>(Engine::Screen::Width()) * 0.05f,
            static_cast<float>(Engine::Screen::Height()) - 120.0f};
}

void RuntimePlotweaver::DrawOverlay()
{
    Plotweaver::DrawOverlay();
    // Windows take the mouse events inside them, so a press on the panel never reaches the graph.
    Gui::Window(
        CONTROLS_WINDOW_ID, ControlsRect(), [this](int id) { DrawControls(id); }, "");
    Gui::BringWindowToFront(CONTROLS_WINDOW_ID);
    Gui::Window(
        ZOOM_WINDOW_ID, ZoomRect(), [this](int id) { DrawZoom(id); }, "Zoom");
    Gui::BringWindowToFront(ZOOM_WINDOW_ID);
}

void RuntimePlotweaver::DrawControls(int)
{
    GuiLayout::BeginVertical(Gui::Skin().box);
    // Button comes first in the condition so that it is drawn even without a callback. The
    // callback runs in the middle of this method, so it must leave the viewer alive.
    if (GuiLayout::Button("Close") && CloseCallback)
        CloseCallback();
    if (GuiLayout::Button("Clear Hardwire"))
        ClearHardwire();
    const std::vector<VignetteNode*> selected = GetAllSelectedVignetteNodes();
    const bool enabled = Gui::Enabled();
    // Combined with the incoming flag, so a panel disabled from outside stays disabled. The
    // disabled button is also what keeps front() from being reached on an empty selection.
    Gui::SetEnabled(enabled && !selected.empty());
    if (GuiLayout::Button("Hardwire Path"))
        HardwirePath(selected.front());
    // Null unless a connection is being edited; the button below is disabled then, since its
    // action dereferences this pointer.
    auto* connection = dynamic_cast<PlotweaverCore::States::VignetteConnectionEditState*>(state.get());
    Gui::SetEnabled(enabled && connection != nullptr);
    if (GuiLayout::Button("Toggle Hardwire"))
        ToggleHardwire(connection->Node, connection->OutputIndex);
    // Restored before the remaining buttons, which would otherwise inherit the connection button's
    // disabled state.
    Gui::SetEnabled(enabled);
    // With nothing selected there is nowhere to skip to: the button does nothing then. The story
    // moves on in the next update step, outside the GUI pass.
    if (GuiLayout::Button("Skip To Node") && !selected.empty())
        EndOfFrameActions.push_back([this, target = selected.front()] { SkipToNode(target); });
    if (GuiLayout::Button("Reset Pan / Zoom"))
    {
        SetScroll({});
        SetZoom(1.0f);
    }
    GuiLayout::EndVertical();
}

void RuntimePlotweaver::DrawZoom(int)
{
    const Engine::Vector2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(Engine::Screen::Height()) * 0.5f);
    // Taken before the zoom changes, because the same screen point maps to another graph point
    // afterwards.
    const Engine::Vector2 before = ScreenToGraphPoint(centre);
    const Engine::Rect zoom = ZoomRect();
    const float value = Gui::VerticalSlider(
        Engine::Rect(zoom.width * 0.25f, 20.0f, zoom.width * 0.5f, static_cast<float>(Engine::Screen::Height()) * 0.7f),
        Zoom(), visuals->MinZoom, visuals->MaxZoom);
    // Without a change the method ends here, so the slider leaves the pan alone in passes where it
    // is not moved.
    if (value == Zoom())
        return;
    SetZoom(value);
    const Engine::Vector2 after = ScreenToGraphPoint(centre);
    // Shifts the focus by the drift of the centre, so zooming keeps the middle of the screen in
    // place. If the point there went from x 500 to 450, the focus moves by +50.
    FocusOnPoint(GetFocalPoint() - (after - before), true);
}

} // namespace Tarn::Plotweaver::Runtime
