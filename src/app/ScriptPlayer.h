#pragma once
// ScriptPlayer: the component that plays story graphs in a scene. It may start its default graph on
// its first frame; other code starts graphs through Play. While a graph plays, its per-frame step
// calls Update on the current node; an idle player disables itself, so it costs nothing per frame.
// A player plays one graph at a time, and a graph plays under one player at a time.
//
// Transitions follow the graph players' protocol (see VignettePlayer): asked for from outside they
// run at once, asked for inside a transition they are queued and run right after it.
//
// Hooks, each invoked with the graph:
//   Started  after every node was told the graph starts, before the entry node is entered;
//   Ended    after the graph ended and its last node was exited, while the graph is still set (so
//            IsPlaying is still true and a Play from a listener is refused);
//   Signal   offered to listeners; the player never invokes it.
//
// The graph being played and its current node are run-time state: they are not read from stored
// scenes, so a scene saved mid-play loads idle.

#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"
#include "story/graph/SetVignetteNode.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette
{

class ScriptPlayer : public Engine::Component
{
    TARN_OBJECT(ScriptPlayer, Engine::Component, "Tarn.Corvale.Vignette.ScriptPlayer")

public:
    using VignetteGraph = Plotweaver::VignetteData::VignetteGraph;
    using VignetteNode = Plotweaver::VignetteData::VignetteNode;
    /// Listeners take the graph.
    using VignetteEvent = Engine::EventHook<VignetteGraph*>;

    ScriptPlayer();

    VignetteEvent& Started() noexcept { return _started; }
    VignetteEvent& Ended() noexcept { return _ended; }
    VignetteEvent& Signal() noexcept { return _signal; }

    /// A graph is present.
    bool IsPlaying() const noexcept { return Graph.IsPresent(); }

    /// Starts `graph` when the player is idle. Logs "No Graph specified for Play" for no graph and
    /// "Graph {0} still Playing" while one plays (which is left undisturbed).
    void Play(VignetteGraph* graph);
    /// Plays DefaultGraph; logs "No DefaultGraph specified for Play" when there is none. The
    /// authoring tool offers it as the context-menu command "Play Default Graph".
    void PlayDefault();
    /// Starts `graph` without Play's checks: enables the component, collects and starts the graph,
    /// invokes Started, enters the entry node. A graph already playing is not ended; its current node
    /// is exited by the first transition of the new one.
    void StartVignette(VignetteGraph& graph);

    VignetteGraph* GetDefaultGraph() const noexcept { return DefaultGraph.GetIfPresent(); }
    void SetDefaultGraph(VignetteGraph* graph) { DefaultGraph = graph; }
    /// The graph being played and its current node, for inspection; nullptr when idle.
    VignetteGraph* GetGraph() const noexcept { return Graph.GetIfPresent(); }
    VignetteNode* GetCurrentNode() const noexcept { return CurrentNode.GetIfPresent(); }

protected:
    /// The transition, installed as every entered node's SetNextNode; nullptr ends the graph.
    /// Throws VignetteRuntimeException when no graph is playing.
    virtual void SetNode(VignetteNode* newNode);
    /// Disables the component, ends the graph, exits the current node, invokes Ended, becomes idle.
    virtual void EndVignette();

    void OnFirstFrame() override;
    /// Updates the current node; disables the component when there is no graph or node.
    void OnUpdate() override;

    static const Core::Notify& Log();

    Engine::Ref<VignetteGraph> DefaultGraph;
    Engine::Ref<VignetteGraph> Graph;
    Engine::Ref<VignetteNode> CurrentNode;
    VignetteEvent _started;
    VignetteEvent _ended;
    VignetteEvent _signal;

private:
    Plotweaver::VignetteData::SetVignetteNode transition_;
    Plotweaver::Runtime::TransitionBudget budget_;
};

} // namespace Tarn::Corvale::Vignette
