#include "story/graph/SetVignetteNode.h"

#include "platform/core/Exceptions.h"

namespace Tarn::Plotweaver::VignetteData
{

SetVignetteNode::SetVignetteNode(std::function<void(VignetteNode*)> call)
    : target_(call ? std::make_shared<const std::function<void(VignetteNode*)>>(std::move(call)) : nullptr)
{
}

void SetVignetteNode::operator()(VignetteNode* next) const
{
    if (!target_)
        throw Engine::NullReferenceException();
    // The transition may reinstall the node's callback, which releases this copy's target.
    const auto target = target_;
    (*target)(next);
}

} // namespace Tarn::Plotweaver::VignetteData
