/*
 * Defines the type of the shared node base, adding no fields.
 */
#include "sequencer/SequencerNode.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(SequencerNode) {}

} // namespace Tarn::Corvale::Sequencer::Data
