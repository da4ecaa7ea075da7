#pragma once
// StopSequenceNode (menu "Stop Sequence"): stops `_sequence` on the sequence players of its binder's
// target and moves on at once. Only players that play or pause that sequence are stopped (an unset
// `_sequence` stops players that have none); finished and idle players are left alone. Stopping
// raises each player's Stopped and Closed hooks inside this node's Enter.

#include "entities/Binder.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class StopSequenceNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(StopSequenceNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.StopSequenceNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using SequenceGraph = Sequencer::Data::SequenceGraph;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// "{binder}\nSeq. : {sequence}".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    SequenceGraph* GetSequence() const noexcept { return _sequence.GetIfPresent(); }
    void SetSequence(SequenceGraph* sequence) { _sequence = sequence; }

private:
    Binder _binder;
    Engine::Ref<SequenceGraph> _sequence;
};

} // namespace Tarn::Corvale::Vignette::Data
