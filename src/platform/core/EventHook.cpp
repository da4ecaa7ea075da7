/*
 * Calls a stored listener by method name and hands out listener tokens. InvokePersisted resolves
 * the target, then the method, then the argument, and checks the argument's kind before the call.
 * A step that fails logs a warning and skips that listener, so a stale binding does not raise an
 * error here.
 */
#include "platform/core/EventHook.h"

#include "platform/core/Log.h"

#include <atomic>

namespace Engine
{

namespace
{
// Counting starts at 1, so no token has the value 0 unless the counter wraps.
std::atomic<std::uint64_t> nextToken{1};

const char* KindName(ArgumentKind kind)
{
    switch (kind)
    {
    case ArgumentKind::None:
        return "no argument";
    case ArgumentKind::Bool:
        return "a bool";
    case ArgumentKind::Int:
        return "an int";
    case ArgumentKind::Float:
        return "a float";
    case ArgumentKind::String:
        return "a string";
    case ArgumentKind::Object:
        return "an object";
    }
    return "an unknown argument";
}

// The alternatives of ListenerArgument are listed in the order of ArgumentKind.
ArgumentKind KindOf(const ListenerArgument& argument)
{
    // Catches an added or removed alternative, but not a changed order, which would make the cast
    // below yield wrong kinds.
    static_assert(std::variant_size_v<ListenerArgument> == 6);
    return static_cast<ArgumentKind>(argument.index());
}

std::string TargetText(const PersistedListener& listener)
{
    const Object* target = listener.Target.Get();
    return target ? "'" + target->Name() + "'" : std::string("(gone)");
}
} // namespace

namespace Detail
{
ListenerToken NextListenerToken() noexcept
{
    // Relaxed order is enough: tokens need only be distinct, and the atomic increment ensures that
    // across threads.
    return ListenerToken{nextToken.fetch_add(1, std::memory_order_relaxed)};
}

void InvokePersisted(const PersistedListener& listener, const ListenerArgument* dynamicArgument)
{
    Object* target = listener.Target.GetIfPresent();
    if (target == nullptr)
    {
        Log::Warning("Listener '" + listener.Method + "' skipped: " +
                     (listener.Target.IsSet() ? "its target " + TargetText(listener) + " is not present."
                                              : std::string("it has no target.")));
        return;
    }
    // Looked up by name on each call, so a renamed method shows up here as a warning.
    const MethodInfo* method = target->GetType().FindMethod(listener.Method);
    if (method == nullptr)
    {
        Log::Warning("Listener '" + listener.Method + "' skipped: the target " + TargetText(listener) + " ('" +
                         target->GetType().FullName() + "') has no such method.",
                     target);
        return;
    }
    // A null dynamicArgument stops only dynamic listeners; the others pass their stored argument.
    const ListenerArgument* argument = listener.Dynamic ? dynamicArgument : &listener.Argument;
    if (argument == nullptr)
    {
        Log::Warning("Listener '" + listener.Method + "' skipped: the hook has no argument to pass to " +
                         TargetText(listener) + ".",
                     target);
        return;
    }
    // Kinds must match exactly, with no conversion: an int for a method that takes a float is
    // refused.
    if (KindOf(*argument) != method->Argument)
    {
        Log::Warning("Listener '" + listener.Method + "' skipped: the method of " + TargetText(listener) + " takes " +
                         KindName(method->Argument) + ", the listener passes " + KindName(KindOf(*argument)) + ".",
                     target);
        return;
    }
    method->Invoke(*target, *argument);
}
} // namespace Detail

} // namespace Engine
