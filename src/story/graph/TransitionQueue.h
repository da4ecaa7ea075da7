#pragma once
// TransitionQueue: runs the transitions that nodes ask for without growing the C++ stack. A node that
// moves on inside Enter asks for the next transition while its own is still running; that request is
// queued, and the outermost call (the frame step, a listener, a start) runs the queue until it is
// empty. A run of nodes that move on at once therefore plays within that one call whatever its
// length. Requests made while one transition runs are run right after it, in the order they were
// made and before requests queued earlier, which is the order nested calls would give them; only
// what an Enter does after asking to move on now runs before the next node is entered.
//
// Each player counts the transitions it runs within one outermost call (TransitionBudget); a loop
// of nodes that never wait is cut at StepLimit.

#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::VignetteData
{
class VignetteNode;
}

namespace Tarn::Plotweaver::Runtime
{

class TransitionQueue
{
public:
    using Transition = std::function<void(VignetteData::VignetteNode*)>;

    /// Runs `transition` into `next` now when no transition is running, then every transition
    /// queued meanwhile; otherwise queues it. `keepAlive` is held until it ran. When a transition
    /// throws, the queue is dropped and the exception reaches the outermost caller.
    static void Run(std::shared_ptr<const Transition> transition, VignetteData::VignetteNode* next,
                    std::shared_ptr<const void> keepAlive = {});
    /// Counts the outermost calls; changes when a new one starts.
    static std::uint64_t OutermostCall() noexcept { return outermostCall_; }

private:
    struct Pending
    {
        std::shared_ptr<const Transition> transition;
        Engine::Ref<VignetteData::VignetteNode> next;
        std::shared_ptr<const void> keepAlive;
    };

    // The transitions still to run, the next one last; it keeps its capacity, so a steady story
    // queues without allocating.
    static inline std::vector<Pending> pending_;
    static inline bool running_ = false;
    static inline std::uint64_t outermostCall_ = 0;
};

/// How many transitions one player ran within the current outermost call.
class TransitionBudget
{
public:
    static constexpr std::int64_t StepLimit = 1'000'000;
    /// What a player logs when it refuses a transition past the limit: {0} the graph's name, {1} the
    /// node, {2} the limit. The player then ends its graph.
    static constexpr std::string_view LimitMessage =
        "Graph {0} stopped before entering {1}: more than {2} nodes moved on inside one another without "
        "waiting (a loop of nodes that never wait?)";

    /// Counts one transition; false once more than StepLimit ran within this outermost call.
    bool Spend() noexcept
    {
        if (call_ != TransitionQueue::OutermostCall())
        {
            call_ = TransitionQueue::OutermostCall();
            spent_ = 0;
        }
        return ++spent_ <= StepLimit;
    }

private:
    std::uint64_t call_ = 0;
    std::int64_t spent_ = 0;
};

} // namespace Tarn::Plotweaver::Runtime
