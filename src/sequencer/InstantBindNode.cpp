#include "sequencer/InstantBindNode.h"

#include "platform/world/Reflect.h"
#include "sequencer/InstantPlayable.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(InstantBindNode)
{
    type.Implements<IInstantNode>();
}

std::unique_ptr<ClipPlayable> InstantBindNode::GeneratePlayable(ClipPlayable* prev)
{
    return std::make_unique<InstantPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
