#pragma once
// EditNodeState: the selected node draws its edit view. "Delete" and "SoftDelete" are accepted but not
// acted on, so the delete key edits text instead of deleting nodes; a primary click on the empty graph
// or on another node leaves for the idle state, which then handles the click.

#include "editor/GraphEditorState.h"

namespace Tarn::Plotweaver::Graph
{
class NodeSelectionManager;
}

namespace Tarn::Plotweaver::Graph::States
{

class EditNodeState : public GraphEditorState
{
public:
    explicit EditNodeState(GraphEditor& editor_);

    NodeSelectionManager& selection;

    std::string_view ClassName() const override { return "EditNodeState"; }
    void OnSelectionChanged() override;
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
    void CommandDraw() override;
};

} // namespace Tarn::Plotweaver::Graph::States
