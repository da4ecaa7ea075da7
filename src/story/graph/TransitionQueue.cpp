#include "story/graph/TransitionQueue.h"

#include "story/graph/VignetteNode.h"

#include <algorithm>

namespace Tarn::Plotweaver::Runtime
{

void TransitionQueue::Run(std::shared_ptr<const Transition> transition, VignetteData::VignetteNode* next,
                          std::shared_ptr<const void> keepAlive)
{
    pending_.push_back(Pending{std::move(transition), next, std::move(keepAlive)});
    if (running_)
        return;
    running_ = true;
    ++outermostCall_;
    try
    {
        while (!pending_.empty())
        {
            const Pending step = std::move(pending_.back());
            pending_.pop_back();
            const std::size_t before = pending_.size();
            // A node destroyed while its transition waited counts as an unconnected output.
            (*step.transition)(step.next.GetIfPresent());
            // What this transition asked for runs next, first request first.
            std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(before), pending_.end());
        }
    }
    catch (...)
    {
        pending_.clear();
        running_ = false;
        throw;
    }
    running_ = false;
}

} // namespace Tarn::Plotweaver::Runtime
