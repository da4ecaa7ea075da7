#pragma once
// PlaySequenceNode (menu "Play Sequence"): plays `_sequence` on the sequence player of its binder's
// target and, when `_awaitCompletion` is set, waits until the run finishes.
//
// Enter binds the player (adding one when `_componentBind` says so) and calls Play. The node moves
// on at once when it does not await, when the run already ended inside Play (a sequence over at
// time 0) or when Play started no run. While waiting, the player's Finished hook moves the node on,
// inside the player's call. A stopped run raises only Stopped and Closed, and a looping run never
// finishes, so such a node waits until its player is gone, which the frame step notices.

#include "entities/Binder.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequencePlayer.h"
#include "story/nodes/WaitingNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class PlaySequenceNode : public WaitingNode<>
{
    TARN_OBJECT(PlaySequenceNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.PlaySequenceNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using SequenceGraph = Sequencer::Data::SequenceGraph;
    using SequencePlayer = Sequencer::SequencePlayer;

    PlaySequenceNode() : WaitingNode("Player destroyed while waiting") {}

    bool TakesTime() const override { return _awaitCompletion; }
    void Enter(const std::any& input) override;
    /// Also forgets whether binding added the player.
    std::any Exit() override;

    /// "{binder}\nSeq. : {sequence}\nWait : {True|False}\nLoop: {True|False}".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    SequenceGraph* GetSequence() const noexcept { return _sequence.GetIfPresent(); }
    void SetSequence(SequenceGraph* sequence) { _sequence = sequence; }
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool loop) noexcept { _loop = loop; }
    bool AwaitCompletion() const noexcept { return _awaitCompletion; }
    void SetAwaitCompletion(bool await) noexcept { _awaitCompletion = await; }
    Binder::ComponentBind GetComponentBind() const noexcept { return _componentBind; }
    void SetComponentBind(Binder::ComponentBind bind) noexcept { _componentBind = bind; }

    /// The bound player, while present.
    SequencePlayer* Player() const noexcept { return _player.GetIfPresent(); }
    /// Whether binding added the player in the current visit.
    bool AddedPlayer() const noexcept { return _addedPlayer; }

private:
    Binder _binder;
    Engine::Ref<SequenceGraph> _sequence;
    bool _loop = false;
    bool _awaitCompletion = true;
    Binder::ComponentBind _componentBind = Binder::ComponentBind::Default;

    Engine::Ref<SequencePlayer> _player;
    bool _addedPlayer = false;
};

} // namespace Tarn::Corvale::Vignette::Data
