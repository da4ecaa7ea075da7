#pragma once
// ConnectDragState: a new connection dragged from an output pin (or from the graph entry's pin, source
// -1). Released on another node it connects the two, on the empty graph it opens the new-node window
// where it was dropped, on its own pin it picks that connection; released elsewhere on its own node
// it goes on. A secondary press cancels it. The GUI keeps a drag with the window it started in, so
// the state finds the node under the pointer itself (Track and Drop take screen points).

#include "editor/GraphEditorState.h"

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class ConnectDragState : public Graph::States::GraphEditorState
{
public:
    /// Clears the selection. `source` -1 is the graph entry.
    ConnectDragState(Plotweaver& editor_, int source, int outputIndex);

    Plotweaver& plotweaver;
    int source;
    int outputIndex;
    /// Screen space; (0, 0) until the pointer moved.
    Engine::Vector2 lastPosition;

    std::string_view ClassName() const override { return "ConnectDragState"; }
    void OnDashMouseMove(Engine::Vector2 position) override;
    void OnNodeMouseMove(int id, Engine::Vector2 position) override;
    void OnDashMouseDown(Engine::Vector2 position) override;
    void OnNodeMouseDown(int id, Engine::Vector2 position) override;
    void OnNodeMouseUp(int id, Engine::Vector2 position) override;
    void OnDashMouseUp(Engine::Vector2 position) override;
    void OverlayDraw() override;

    void Track(Engine::Vector2 screen);
    /// The primary button released at `screen`; `from` is the node whose window had the pointer (-1
    /// for none) and `local` the point in it.
    void Drop(Engine::Vector2 screen, int from, Engine::Vector2 local);
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
