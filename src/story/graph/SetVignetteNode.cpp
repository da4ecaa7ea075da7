#include "story/graph/SetVignetteNode.h"

#include "platform/core/Exceptions.h"
#include "story/graph/TransitionQueue.h"

namespace Tarn::Plotweaver::VignetteData
{

SetVignetteNode::SetVignetteNode(std::function<void(VignetteNode*)> call)
    : target_(call ? std::make_shared<Target>(Target{std::move(call)}) : nullptr)
{
}

void SetVignetteNode::operator()(VignetteNode* next) const
{
    if (!target_)
        throw Engine::NullReferenceException();
    ++target_->requests;
    // The transition may reinstall the node's callback, which releases this copy's target.
    Runtime::TransitionQueue::Run(std::shared_ptr<const std::function<void(VignetteNode*)>>(target_, &target_->call),
                                  next);
}

} // namespace Tarn::Plotweaver::VignetteData
