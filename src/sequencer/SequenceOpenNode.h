#pragma once
// SequenceOpenNode (menu "Sequence Open"): the entry of a sequence graph. Its children, in array
// order, are the sequence's tracks (any number, none included).

#include "sequencer/SequencerNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class SequenceOpenNode : public SequencerNode
{
    TARN_OBJECT(SequenceOpenNode, SequencerNode, "Tarn.Corvale.Sequencer.Data.SequenceOpenNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Variable();
    }
};

} // namespace Tarn::Corvale::Sequencer::Data
