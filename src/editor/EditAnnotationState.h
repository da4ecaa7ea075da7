#pragma once
// EditAnnotationState: an annotation is open for editing (see AnnotationManager). Drags of the graph
// resize the open note while its grip is held; a primary click on the empty graph or on a node
// closes the note and leaves for the idle state, which then handles the click.

#include "editor/GraphEditorState.h"

namespace Tarn::Plotweaver::Graph::States
{

class EditAnnotationState : public GraphEditorState
{
public:
    explicit EditAnnotationState(GraphEditor& editor_) : GraphEditorState(editor_) {}

    std::string_view ClassName() const override { return "EditAnnotationState"; }
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnDashMouseMove(Engine::Vector2 position) override;
    void OnDashMouseUp(Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
};

} // namespace Tarn::Plotweaver::Graph::States
