/*
 * Keeps a list of pending calls by method name and fires them against the world's game time.
 * Component's Invoke functions forward here; Schedule resolves the name to a registered method
 * once and stores the due time. FireDue first collects what is due, then runs it in order, finding
 * each call again by its sequence number because a running method may change the list.
 */
#include "platform/world/DelayedCalls.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <algorithm>
#include <string>

namespace Engine
{

void DelayedCalls::Schedule(Component& owner, std::string_view methodName, double delaySeconds, double repeatRate)
{
    owner.ThrowIfDestroyed();
    const MethodInfo* method = owner.GetType().FindMethod(methodName);
    // The lookup happens at request time, so a wrong name is logged here and nothing is left
    // pending.
    if (method == nullptr || method->Argument != ArgumentKind::None)
    {
        Log::Error("The method '" + std::string(methodName) + "' of '" + owner.GetType().FullName() +
                       "' could not be invoked: no method of that name without arguments is registered.",
                   &owner);
        return;
    }
    // std::max(0.0, NaN) is 0: a delay that is not a number counts as none.
    const double due = World::Current().Clock().gameTime + std::max(0.0, delaySeconds);
    // A repeat rate that is zero, negative or not a number is stored as 0, meaning fire once. The
    // due time is stored twice: firstDue stays fixed while due advances.
    calls_.push_back({nextSequence_++, Ref<Component>(owner), method, due, repeatRate > 0 ? repeatRate : 0, 0, due});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view methodName)
{
    // Erasing is fine even from a method that FireDue is running, since FireDue holds no iterator
    // across the invocation.
    std::erase_if(calls_,
                  [&](const Call& call) { return call.owner.Get() == &owner && call.method->Name == methodName; });
}

void DelayedCalls::CancelAll(const Component& owner)
{
    std::erase_if(calls_, [&](const Call& call) { return call.owner.Get() == &owner; });
}

bool DelayedCalls::IsScheduled(const Component& owner, std::string_view methodName) const
{
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& call) { return call.owner.Get() == &owner && call.method->Name == methodName; });
}

void DelayedCalls::FireDue()
{
    const double now = World::Current().Clock().gameTime;
    // Only calls already in the list are collected, so one requested by a running method cannot
    // fire in this pass, even with no delay.
    dueNow_.clear();
    for (const Call& call : calls_)
        if (call.due <= now)
            dueNow_.push_back({call.due, call.sequence});
    // The sequence breaks ties, because std::sort alone does not keep equal due times in request
    // order.
    std::sort(dueNow_.begin(), dueNow_.end(),
              [](const DueCall& a, const DueCall& b)
              { return a.due < b.due || (a.due == b.due && a.sequence < b.sequence); });
    // Each call is looked up again: a method may request, cancel or destroy anything.
    for (const DueCall& next : dueNow_)
    {
        auto call =
            std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.sequence == next.sequence; });
        if (call == calls_.end())
            continue;
        Component* owner = call->owner.GetIfPresent();
        // Copied out first, as the erase below invalidates the entry.
        const MethodInfo* method = call->method;
        // The list is updated before the method runs, so a one-shot call no longer counts as
        // pending and can request itself again. Repeats are computed from firstDue: with firstDue
        // 2 and rate 0.5, firing at 2.1 makes the next due time 2.5, not 2.6. After a long frame,
        // due may still lie in the past, and the call then fires once in each following frame
        // until it catches up.
        if (owner == nullptr || call->repeatRate <= 0)
            calls_.erase(call);
        else
            call->due = call->firstDue + static_cast<double>(++call->fired) * call->repeatRate;
        if (owner == nullptr)
            continue;
        // Caught per call, so one failing method does not keep the remaining due calls from
        // firing.
        try
        {
            method->Invoke(*owner, ListenerArgument{});
        }
        catch (...)
        {
            World::LogEscapedException(owner, std::current_exception());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The component's side

void Component::Invoke(std::string_view methodName, double delaySeconds)
{
    // A repeat rate of 0 makes it a single call.
    World::Current().Invokes().Schedule(*this, methodName, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view methodName, double delaySeconds, double repeatRate)
{
    World::Current().Invokes().Schedule(*this, methodName, delaySeconds, repeatRate);
}

void Component::CancelInvoke()
{
    World::Current().Invokes().CancelAll(*this);
}

void Component::CancelInvoke(std::string_view methodName)
{
    World::Current().Invokes().Cancel(*this, methodName);
}

bool Component::IsInvoking(std::string_view methodName) const
{
    return World::Current().Invokes().IsScheduled(*this, methodName);
}

} // namespace Engine
