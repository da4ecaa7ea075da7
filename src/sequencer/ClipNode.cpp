#include "sequencer/ClipNode.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(ClipNode) {}

ClipNode* ClipNode::NextClip() const
{
    return Children.empty() ? nullptr : dynamic_cast<ClipNode*>(Children.front().GetIfPresent());
}

} // namespace Tarn::Corvale::Sequencer::Data
