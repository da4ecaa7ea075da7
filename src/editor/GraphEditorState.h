#pragma once
// GraphEditorState: the editor's current mode. The editor hands it every mouse event, its per-frame
// step, the command strip's buttons and the selection overlay. Entering a state always makes a new
// object and replaces GraphEditor::state; because a selection callback can replace the state in the
// middle of a handler, handlers that clear the selection pass the event on to editor.state afresh
// instead of handling it themselves.
//
// Buttons are numbered as the GUI reports them: 0 primary, 1 secondary, 2 middle. The pan button is 2,
// or 0 in a read-only editor. "Now" is the real time since start-up.

#include "platform/gui/GuiEvent.h"
#include "platform/math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::Graph
{
class GraphEditor;
}

namespace Tarn::Plotweaver::Graph::States
{

class GraphEditorState
{
public:
    explicit GraphEditorState(GraphEditor& editor_) : editor(editor_) {}
    virtual ~GraphEditorState() = default;
    GraphEditorState(const GraphEditorState&) = delete;
    GraphEditorState& operator=(const GraphEditorState&) = delete;

    GraphEditor& editor;
    /// The last command forwarded by the editor and not yet matched.
    std::string lastCommand;
    std::vector<std::string> supportedCommands{"SelectAll", "Paste"};
    /// Screen space: the anchor of a pan.
    Engine::Vector2 lastInputPosition;

    /// The class's simple name ("IdleState"); the command strip shows it without "State".
    virtual std::string_view ClassName() const = 0;

    virtual void Update() {}
    virtual void OnSelectionChanged() {}
    virtual void Draw() {}
    virtual void CommandDraw() {}
    virtual void OverlayDraw();
    virtual void OnNodeMouseDown(int id, Engine::Vector2 position);
    virtual void OnNodeMouseUp(int, Engine::Vector2) {}
    virtual void OnNodeMouseMove(int id, Engine::Vector2 position);
    virtual void OnDashMouseMove(Engine::Vector2 position);
    virtual void OnDashMouseUp(Engine::Vector2 position);
    virtual void OnDashMouseDown(Engine::Vector2 position);

    bool OnValidateCommand(const std::string& command) const;
    void OnExecuteCommand(const std::string& command) { lastCommand = command; }
    /// True (and the command consumed) when the last command is `input`.
    bool MatchExecuteCommand(std::string_view input);

protected:
    static const Engine::GuiEvent& Event();
    int PanButton() const;
    /// The screen point of a node-local position.
    Engine::Vector2 NodeToScreen(int id, Engine::Vector2 position) const;
};

} // namespace Tarn::Plotweaver::Graph::States
