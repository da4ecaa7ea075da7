/*
 * Registers the sequence graph type, which adds no fields of its own.
 */
#include "sequencer/SequenceGraph.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(SequenceGraph) {}

} // namespace Tarn::Corvale::Sequencer::Data
