#pragma once
// SequencerNode: the common base of every node that may appear in a sequence graph. Sequencer nodes
// are data only: a player reads them to build playables and never enters them.

#include "story/graph/VignetteNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class SequencerNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(SequencerNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Sequencer.Data.SequencerNode")
};

} // namespace Tarn::Corvale::Sequencer::Data
