#pragma once
// SequenceGraph: a timeline authored as a node graph (authoring menu "Script/Sequence", default file
// name "NewSequenceGraph.asset"). Its entry is a SequenceOpenNode whose children, in order, are the
// tracks; each TrackNode's child is the first clip of a chain of ClipNodes linked through their
// first child. A sequence player never walks it node by node: it converts the whole graph into
// playables when it starts a run (see SequencePlayable). Nothing here validates the shape; a wrong
// shape is reported when a run is built.

#include "story/graph/VignetteGraph.h"

namespace Tarn::Corvale::Sequencer::Data
{

class SequenceGraph : public Plotweaver::VignetteData::VignetteGraph
{
    TARN_OBJECT(SequenceGraph, Plotweaver::VignetteData::VignetteGraph, "Tarn.Corvale.Sequencer.Data.SequenceGraph")
};

} // namespace Tarn::Corvale::Sequencer::Data
