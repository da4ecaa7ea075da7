#pragma once
// ConnectionEditState: one connection (parent index, -1 for the graph entry, and output) is picked
// and drawn highlighted; "Delete Connection" (or Delete) removes it. A primary click anywhere leaves
// for the idle state, which then handles the click.

#include "editor/GraphEditorState.h"

namespace Tarn::Plotweaver::Graph::States
{

class ConnectionEditState : public GraphEditorState
{
public:
    /// Clears the selection.
    ConnectionEditState(GraphEditor& editor_, int node, int outputIndex);

    int Node;
    int OutputIndex;

    std::string_view ClassName() const override { return "ConnectionEditState"; }
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void CommandDraw() override;
};

} // namespace Tarn::Plotweaver::Graph::States
