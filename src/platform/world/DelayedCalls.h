#pragma once
// Delayed calls by method name: Component::Invoke("CleanClips", 0.5) calls the component's registered
// method without arguments (TypeBuilder::Method) once that much game time has passed.
//
// - A call fires in the routine phase, after the routines, of the first frame whose game time is at
//   least the time of the request plus the delay (a negative delay counts as 0). Calls due in the same
//   frame fire in due-time order, then in request order. A call requested while calls are firing
//   waits for the next frame.
// - A repeating call then fires every `repeatRate` seconds, at most once per frame, on a schedule
//   counted from its first due time (so it does not drift).
// - Calls keep firing while the component is disabled or its scene object inactive; they end when
//   cancelled or when the component is destroyed.
// - An exception escaping the method is logged at error level with the component as context; a
//   repeating call goes on.

#include "platform/core/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{

class Component;
struct MethodInfo;

class DelayedCalls
{
public:
    /// Schedules `methodName` of `owner`; `repeatRate` <= 0 fires once. A name that the owner's type
    /// does not register as a method without arguments logs an error and schedules nothing.
    void Schedule(Component& owner, std::string_view methodName, double delaySeconds, double repeatRate);
    /// Cancels the owner's pending calls of one method.
    void Cancel(const Component& owner, std::string_view methodName);
    /// Cancels every pending call of the owner; the world calls it when the owner is destroyed.
    void CancelAll(const Component& owner);
    /// A call of the method is pending (a repeating one stays pending while it runs).
    bool IsScheduled(const Component& owner, std::string_view methodName) const;

    /// Fires the calls that are due; the world calls it in the routine phase.
    void FireDue();

    std::size_t PendingCount() const noexcept { return calls_.size(); }

private:
    struct Call
    {
        std::uint64_t sequence;
        Ref<Component> owner;
        const MethodInfo* method;
        double firstDue;
        double repeatRate;
        std::int64_t fired = 0;
        double due;
    };
    struct DueCall
    {
        double due;
        std::uint64_t sequence;
    };

    std::vector<Call> calls_;
    // Reused by FireDue, so firing allocates nothing once it has grown.
    std::vector<DueCall> dueNow_;
    std::uint64_t nextSequence_ = 1;
};

} // namespace Engine
