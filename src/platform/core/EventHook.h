#pragma once
// Events and hooks: lists of listeners that Invoke calls synchronously, inside the call.
//
//   Event<Args...>      run-time listeners only, in the order added.
//   EventHook<Args...>  the authored (persisted) listeners first, in authored order, then the
//                       run-time listeners.
//
// An invocation works on a snapshot of the list taken when it starts:
// - a listener removed during it, and not yet called, is skipped;
// - a listener added during it is first called by the next invocation;
// - a listener may invoke the same event again; each nested invocation takes its own snapshot, and
//   removed entries are dropped once the outermost invocation ends.
// An exception thrown by a listener propagates out of Invoke to the invoker; the listeners after it
// are not called in that invocation. Invoking allocates nothing while the list does not change.
//
// A persisted listener names a target object and a method registered on its type
// (TypeBuilder::Method). A static listener passes its stored argument; a dynamic one passes the
// hook's own argument, which works for hooks with exactly one argument of type bool, int, float,
// std::string, Ref<T> or T* (T an engine object). A listener whose target is not present, whose
// method is not found, or whose argument does not fit the method is skipped with a warning in the
// engine log, and the other listeners still run.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{

/// Names one added listener; unique across all events for the run of the program. The default
/// token names none.
struct ListenerToken
{
    std::uint64_t Value = 0;
    bool IsSet() const noexcept { return Value != 0; }
    auto operator<=>(const ListenerToken&) const = default;
};

/// An authored listener, as the asset loader fills it in.
struct PersistedListener
{
    Ref<Object> Target;
    std::string Method;
    ListenerArgument Argument;
    bool Dynamic = false;
};

namespace Detail
{
ListenerToken NextListenerToken() noexcept;
// Calls one persisted listener. `dynamicArgument` is the hook's argument when the hook offers one.
void InvokePersisted(const PersistedListener& listener, const ListenerArgument* dynamicArgument);

template <class T> struct DynamicArgumentOf
{
    static constexpr bool Supported = false;
};
template <class T>
requires(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
         std::is_same_v<T, std::string>) struct DynamicArgumentOf<T>
{
    static constexpr bool Supported = true;
    static ListenerArgument Make(const T& value) { return ListenerArgument(std::in_place_type<T>, value); }
};
template <class T>
requires std::is_base_of_v<Object, T>
struct DynamicArgumentOf<Ref<T>>
{
    static constexpr bool Supported = true;
    static ListenerArgument Make(const Ref<T>& value) { return Ref<Object>(value); }
};
template <class T>
requires std::is_base_of_v<Object, T>
struct DynamicArgumentOf<T*>
{
    static constexpr bool Supported = true;
    static ListenerArgument Make(T* value) { return Ref<Object>(value); }
};
} // namespace Detail

/// Run-time listeners, called in the order added. Not thread-safe: the frame thread only.
template <class... Args> class Event
{
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    /// Copies the listeners that are not removed, with their tokens.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other)
    {
        if (this != &other)
        {
            slots_.clear();
            CopyFrom(other);
        }
        return *this;
    }
    Event(Event&& other) noexcept
        : slots_(std::move(other.slots_)), alive_(std::exchange(other.alive_, 0)),
          removed_(std::exchange(other.removed_, false))
    {
        other.slots_.clear();
    }
    Event& operator=(Event&& other) noexcept
    {
        if (this != &other)
        {
            slots_ = std::move(other.slots_);
            other.slots_.clear();
            alive_ = std::exchange(other.alive_, 0);
            removed_ = std::exchange(other.removed_, false);
        }
        return *this;
    }
    ~Event() = default;

    /// Adds a listener; during an invocation it is first called by the next one. An empty function
    /// throws ArgumentNullException.
    ListenerToken AddListener(Listener listener)
    {
        if (!listener)
            throw ArgumentNullException("listener");
        const ListenerToken token = Detail::NextListenerToken();
        slots_.push_back(std::make_unique<Slot>(Slot{token, std::move(listener), true}));
        ++alive_;
        return token;
    }

    /// Removes the listener; unknown and already removed tokens are ignored. Safe during an
    /// invocation, from any listener, the removed one included.
    void RemoveListener(ListenerToken token)
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]->alive && slots_[i]->token == token)
            {
                Kill(i);
                return;
            }
    }

    void RemoveAllListeners()
    {
        for (std::size_t i = slots_.size(); i-- > 0;)
            if (slots_[i]->alive)
                Kill(i);
    }

    bool HasListeners() const noexcept { return alive_ > 0; }
    int ListenerCount() const noexcept { return alive_; }

    void Invoke(Args... args)
    {
        // The count is fixed here: listeners added meanwhile sit past it. Slots are only erased
        // outside any invocation, and each lives in its own allocation, so `slot` stays valid even
        // when the vector grows under a listener.
        const std::size_t count = slots_.size();
        InvocationScope scope(*this);
        for (std::size_t i = 0; i < count; ++i)
        {
            Slot* slot = slots_[i].get();
            if (slot->alive)
                slot->call(args...);
        }
    }

private:
    struct Slot
    {
        ListenerToken token;
        Listener call;
        bool alive;
    };

    class InvocationScope
    {
    public:
        explicit InvocationScope(Event& event) noexcept : event_(event) { ++event_.depth_; }
        ~InvocationScope()
        {
            if (--event_.depth_ == 0 && event_.removed_)
            {
                event_.removed_ = false;
                std::erase_if(event_.slots_, [](const std::unique_ptr<Slot>& slot) { return !slot->alive; });
            }
        }
        InvocationScope(const InvocationScope&) = delete;
        InvocationScope& operator=(const InvocationScope&) = delete;

    private:
        Event& event_;
    };

    void Kill(std::size_t index)
    {
        --alive_;
        if (depth_ > 0)
        {
            // The listener may be running right now: it is dropped after the outermost invocation.
            slots_[index]->alive = false;
            removed_ = true;
        }
        else
        {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    void CopyFrom(const Event& other)
    {
        alive_ = 0;
        for (const auto& slot : other.slots_)
            if (slot->alive)
            {
                slots_.push_back(std::make_unique<Slot>(*slot));
                ++alive_;
            }
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    int alive_ = 0;
    int depth_ = 0;
    bool removed_ = false;
};

/// A hook: persisted listeners (filled from authored data) and run-time listeners.
template <class... Args> class EventHook
{
public:
    using Listener = typename Event<Args...>::Listener;

    ListenerToken AddListener(Listener listener) { return runtime_.AddListener(std::move(listener)); }
    void RemoveListener(ListenerToken token) { runtime_.RemoveListener(token); }
    /// Removes the run-time listeners; the persisted ones stay.
    void RemoveAllListeners() { runtime_.RemoveAllListeners(); }
    /// Whether a run-time listener is attached.
    bool HasListeners() const noexcept { return runtime_.HasListeners(); }
    /// The number of run-time listeners.
    int ListenerCount() const noexcept { return runtime_.ListenerCount(); }

    /// The authored listeners, in order. The asset loader fills them; they are not meant to change
    /// while the hook is being invoked (entries added then wait for the next invocation).
    std::vector<PersistedListener>& PersistedListeners() noexcept { return persisted_; }
    const std::vector<PersistedListener>& PersistedListeners() const noexcept { return persisted_; }

    void Invoke(Args... args)
    {
        const std::size_t count = persisted_.size();
        for (std::size_t i = 0; i < count && i < persisted_.size(); ++i)
            InvokePersisted(persisted_[i], args...);
        runtime_.Invoke(args...);
    }

private:
    void InvokePersisted(const PersistedListener& listener, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 1 && (Detail::DynamicArgumentOf<std::remove_cvref_t<Args>>::Supported && ...))
        {
            if (listener.Dynamic)
            {
                const ListenerArgument argument =
                    (Detail::DynamicArgumentOf<std::remove_cvref_t<Args>>::Make(args), ...);
                Detail::InvokePersisted(listener, &argument);
                return;
            }
        }
        Detail::InvokePersisted(listener, nullptr);
    }

    std::vector<PersistedListener> persisted_;
    Event<Args...> runtime_;
};

} // namespace Engine
