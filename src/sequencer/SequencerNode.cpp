#include "sequencer/SequencerNode.h"

#include "platform/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(SequencerNode) {}

} // namespace Tarn::Corvale::Sequencer::Data
