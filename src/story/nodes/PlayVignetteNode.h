#pragma once
// PlayVignetteNode (menu "Play Vignette"): starts another story graph on the script player of its
// binder's target and, when `_awaitCompletion` is set, waits until that player's graph ends.
//
// Enter binds the player (adding one when `_componentBind` says so) and calls Play. The node moves
// on at once when it does not await, or when the player is not playing afterwards. When Play was
// refused because the player was busy with another graph, the node waits for that graph instead;
// when the busy player is the one running this node, waiting could never end, so the node moves on.
// While waiting, the player's Ended hook moves the node on, inside the nested player's call; a
// player destroyed meanwhile is noticed at the next frame step.

#include "app/ScriptPlayer.h"
#include "entities/Binder.h"
#include "story/nodes/WaitingNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class PlayVignetteNode : public WaitingNode<Plotweaver::VignetteData::VignetteGraph*>
{
    TARN_OBJECT(PlayVignetteNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.PlayVignetteNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using VignetteGraph = Plotweaver::VignetteData::VignetteGraph;

    PlayVignetteNode() : WaitingNode("Player destroyed while waiting") {}

    bool TakesTime() const override { return _awaitCompletion; }
    void Enter(const std::any& input) override;
    /// Also forgets whether binding added the player.
    std::any Exit() override;

    /// "{binder}\nVig. : {graph}\nWait : {True|False}".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    VignetteGraph* GetGraph() const noexcept { return _graph.GetIfPresent(); }
    void SetGraph(VignetteGraph* toPlay) { _graph = toPlay; }
    bool AwaitCompletion() const noexcept { return _awaitCompletion; }
    void SetAwaitCompletion(bool await) noexcept { _awaitCompletion = await; }
    Binder::ComponentBind GetComponentBind() const noexcept { return _componentBind; }
    void SetComponentBind(Binder::ComponentBind bind) noexcept { _componentBind = bind; }

    /// The bound player, while present; null before Enter or once it is gone.
    ScriptPlayer* Player() const noexcept { return _player.GetIfPresent(); }
    /// Whether binding added the player in the current visit.
    bool AddedPlayer() const noexcept { return _addedPlayer; }

private:
    Binder _binder;
    Engine::Ref<VignetteGraph> _graph;
    bool _awaitCompletion = true;
    Binder::ComponentBind _componentBind = Binder::ComponentBind::Default;

    Engine::Ref<ScriptPlayer> _player;
    bool _addedPlayer = false;
};

} // namespace Tarn::Corvale::Vignette::Data
