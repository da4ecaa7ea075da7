#include "sequencer/ClipNode.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(ClipNode) {}

ClipNode* ClipNode::NextClip() const
{
    return FirstClipOf(Children);
}

ClipNode* ClipNode::FirstClipOf(const std::vector<Engine::Ref<Plotweaver::VignetteData::VignetteNode>>& outputs)
{
    Plotweaver::VignetteData::VignetteNode* node = outputs.empty() ? nullptr : outputs.front().GetIfPresent();
    // Every Play walks every clip chain: the registered type answers without a dynamic_cast.
    return node != nullptr && StaticType().IsAssignableFrom(node->GetType()) ? static_cast<ClipNode*>(node) : nullptr;
}

} // namespace Tarn::Corvale::Sequencer::Data
