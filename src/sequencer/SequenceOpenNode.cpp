/*
 * Defines the opening node's type and gives it a menu attribute that carries the sequence graph's
 * static type.
 */
#include "sequencer/SequenceOpenNode.h"

#include "platform/world/Reflect.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(SequenceOpenNode)
{
    type.Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Sequence Open", SequenceGraph::StaticType()));
}

} // namespace Tarn::Corvale::Sequencer::Data
