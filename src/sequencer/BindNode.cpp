#include "sequencer/BindNode.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(BindNode)
{
    // Older stored data keeps the binder under "binder".
    type.Field("_startTime", &BindNode::_startTime)
        .Field("_startTimeUse", &BindNode::_startTimeUse)
        .Field("_binder", &BindNode::_binder, {"binder"});
}

} // namespace Tarn::Corvale::Sequencer::Data
