#pragma once
// SelectedNodeState: one or more nodes selected. Dragging a selected node moves the whole selection
// (the node under the mouse by its window drag, the others here, snapped when the grid snaps); the
// arrow keys nudge it (by NormalNudgeDistance, SmallNudgeDistance with Shift, onto the grid with
// Control). A second click on the only selected node within MAX_EDIT_CLICK_DELAY of entering the
// state, or a double click, enters the edit state. Deleting waits for the end of the frame.

#include "editor/GraphEditorState.h"
#include "gui/ClickMonitor.h"

#include <vector>

namespace Tarn::Plotweaver::Graph::States
{

class SelectedNodeState : public GraphEditorState
{
public:
    static constexpr float MAX_EDIT_CLICK_DELAY = 0.4f;

    explicit SelectedNodeState(GraphEditor& editor_);

    Core::ImmediateGui::ClickMonitor clickMonitor{0.2f, 0.2f};
    float enterTime;
    /// One per selected node, in selection order: the unsnapped positions while moving.
    std::vector<Engine::Vector2> actualPositions;

    std::string_view ClassName() const override { return "SelectedNodeState"; }
    void OnSelectionChanged() override;
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnNodeMouseMove(int id, Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
    /// Keyboard nudging, on key-down events.
    void Draw() override;
    void CommandDraw() override;
    virtual void MoveSelection(Engine::Vector2 amount, bool forceSnap);
};

} // namespace Tarn::Plotweaver::Graph::States
