#pragma once
// RuntimePlotweaver: the story editor shown inside the application while a story plays. It reads
// the graph asset's CurrentNode and VisitedNodes every pass (whatever player plays the asset updates
// them), and lets a developer inspect nodes, skip the story to a node and hardwire the path to one.
// A side panel of large buttons, a zoom slider, two-finger pinch zoom and tap selection suit a
// phone. It is read-only unless its host says otherwise: panning takes the primary button, and no
// node of the running story can be deleted or moved.
//
// RuntimePlotweaverDataController works on the loaded assets: the view data packaged beside the
// graph (by resource path) or a fresh one; nothing is saved, undone or upgraded.

#include "editor/story/Plotweaver.h"
#include "gui/ClickMonitor.h"

#include <functional>
#include <memory>

namespace Tarn::Plotweaver::Runtime
{

class RuntimePlotweaverDataController : public PlotweaverCore::PlotweaverDataController
{
public:
    void UpgradeDataIfNecessary() override {}
    /// The view state packaged beside the graph ("Story/Intro.viewstate" for the graph at
    /// "Assets/Resources/Story/Intro.asset"), else a new empty one named "_ViewState".
    Graph::GraphViewState* GetOrCreateViewState() override;
    /// The graph's node list, by NodeID ascending.
    std::vector<VignetteData::VignetteNode*> GetAllNodeAssets() override;
    void RegisterUndo(const std::vector<Engine::Object*>&, std::string_view) override {}
    Engine::Object* CreateNewNode(const Engine::TypeInfo& type) override;
    Engine::Object* AddNode(VignetteData::VignetteNode*) override { return nullptr; }
    void DeleteNode(Engine::Object* node) override;
    void RenameNode(Engine::Object* node, const std::string& name) override;
    void SelectNodes(const std::vector<Engine::Object*>&) override {}
    void SaveData() override {}

private:
    Graph::GraphViewState* view_ = nullptr;
    std::unique_ptr<Graph::GraphViewState> ownView_;
    std::vector<std::unique_ptr<Engine::Object>> made_;
};

class RuntimePlotweaver : public PlotweaverCore::Plotweaver
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Plotweaver.Runtime.RuntimePlotweaver";
    static constexpr int CONTROLS_WINDOW_ID = 87033;
    static constexpr int ZOOM_WINDOW_ID = 23432;

    /// Read-only, unless the host sets ReadOnly to false afterwards.
    RuntimePlotweaver(VignetteData::VignetteGraph& head, RuntimePlotweaverDataController& dataController);

    std::function<void()> CloseCallback;
    Core::ImmediateGui::ClickMonitor clickMonitor{0.4f, 3.0f};

    void DrawGrid() override {}
    void EnterCreateNodeState(int, int, Engine::Vector2) override {}
    void EnterEditState() override {}
    void Update() override;
    void OnNodeMouseDown(int index, Engine::Vector2 localMouse) override;
    void OnNodeMouseUp(int index, Engine::Vector2 localMouse) override;
    void DrawOverlay() override;

    void DrawControls(int id);
    void DrawZoom(int id);
    /// The two windows' rectangles on the screen.
    Engine::Rect ControlsRect() const;
    Engine::Rect ZoomRect() const;

private:
    Engine::Vector2 TapPoint(int index, Engine::Vector2 localMouse);
};

} // namespace Tarn::Plotweaver::Runtime
