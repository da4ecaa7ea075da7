#pragma once
// IdleState: nothing selected. A single click on a node selects it (entering the selected state); a
// marquee that ends over nodes selects them; "New Annotation" opens a new note at the view's centre.

#include "editor/GraphEditorState.h"
#include "gui/ClickMonitor.h"

namespace Tarn::Plotweaver::Graph::States
{

class IdleState : public GraphEditorState
{
public:
    explicit IdleState(GraphEditor& editor_) : GraphEditorState(editor_) {}

    Core::ImmediateGui::ClickMonitor clickMonitor{0.2f, 1.0f};

    std::string_view ClassName() const override { return "IdleState"; }
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
    void CommandDraw() override;
};

} // namespace Tarn::Plotweaver::Graph::States
