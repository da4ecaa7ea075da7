#pragma once
// WaitForSequencePlayerNode (menu "Wait for Sequence Player"): waits until the sequence player of
// its binder's target closes its run, by finishing or by being stopped. A player that is idle when
// the node is entered is waited on until its next run closes. The Closed hook moves the node on,
// inside the player's call; a player destroyed meanwhile is noticed at the next frame step.

#include "entities/Binder.h"
#include "sequencer/SequencePlayer.h"
#include "story/nodes/WaitingNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class WaitForSequencePlayerNode : public WaitingNode<>
{
    TARN_OBJECT(WaitForSequencePlayerNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForSequencePlayerNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using SequencePlayer = Sequencer::SequencePlayer;

    WaitForSequencePlayerNode() : WaitingNode("SequencePlayer destroyed while waiting") {}

    void Enter(const std::any& input) override;

    /// The binder, shown by the editor.
    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }

    /// The player waited on, while present.
    SequencePlayer* Player() const noexcept { return _player.GetIfPresent(); }

private:
    Binder _binder;

    Engine::Ref<SequencePlayer> _player;
};

} // namespace Tarn::Corvale::Vignette::Data
