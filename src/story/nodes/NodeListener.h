#pragma once
// Helpers for story nodes that wait on other components.
//
//   NodeListener<Args...>  one listener a node attached to a hook of another object (a sequence
//                          player's Finished, a script player's Ended, a tween's Completed).
//   NodeVisits             tells whether the node was left while it called out.
//
// A waiting node detaches its listener when the listener fires and again when the node is exited,
// so a node left by other means (a jump, its graph stopped) never moves the story on later:
//
//   finished_.Attach(*player, player->Finished(), [this] { finished_.Detach(); Skip(); });
//   ...
//   std::any Exit() override { finished_.Detach(); return {}; }
//
// Calls into players and hooks run other code synchronously, and that code may move the story on:
//
//   const NodeVisits::Visit visit = visits_.Enter(SetNextNode);
//   player->Play(sequence, loop);
//   if (!visits_.Current(visit))
//       return; // the node was left, or asked to be left, inside Play

#include "platform/core/EventHook.h"
#include "platform/core/Object.h"
#include "story/graph/SetVignetteNode.h"

#include <cstdint>
#include <utility>

namespace Tarn::Corvale::Vignette::Data
{

template <class... Args> class NodeListener
{
public:
    using Hook = Engine::EventHook<Args...>;

    NodeListener() = default;
    NodeListener(const NodeListener&) = delete;
    NodeListener& operator=(const NodeListener&) = delete;
    NodeListener(NodeListener&& other) noexcept
        : owner_(std::move(other.owner_)), hook_(std::exchange(other.hook_, nullptr)),
          token_(std::exchange(other.token_, {}))
    {
        other.owner_.Reset();
    }
    NodeListener& operator=(NodeListener&& other) noexcept
    {
        if (this != &other)
        {
            Detach();
            owner_ = std::move(other.owner_);
            other.owner_.Reset();
            hook_ = std::exchange(other.hook_, nullptr);
            token_ = std::exchange(other.token_, {});
        }
        return *this;
    }
    ~NodeListener() { Detach(); }

    /// Adds `listener` to `hook`, which belongs to `owner`; a listener attached before is detached
    /// first.
    void Attach(Engine::Object& owner, Hook& hook, typename Hook::Listener listener)
    {
        Detach();
        token_ = hook.AddListener(std::move(listener));
        owner_ = &owner;
        hook_ = &hook;
    }

    /// Removes the listener. Safe while the hook is being invoked (from the listener itself too),
    /// when already detached, and after the owner was destroyed.
    void Detach() noexcept
    {
        // The hook is a member of its owner: it exists exactly as long as the owner's memory does.
        if (token_.IsSet() && owner_.Get() != nullptr)
            hook_->RemoveListener(token_);
        owner_.Reset();
        hook_ = nullptr;
        token_ = {};
    }

    bool IsAttached() const noexcept { return token_.IsSet(); }
    /// The object whose hook the listener is attached to, while its memory exists; null when detached.
    Engine::Object* Owner() const noexcept { return owner_.Get(); }

private:
    Engine::Ref<Engine::Object> owner_;
    Hook* hook_ = nullptr;
    Engine::ListenerToken token_;
};

/// Counts a node's entries and exits, and the moves its player was asked for, so that code which
/// called out can tell whether the node is still in the visit it started. A move asked for inside a
/// transition waits in the queue until the running one returns; the node counts as left from the
/// request on, so it does not ask a second time.
class NodeVisits
{
public:
    struct Visit
    {
        std::uint64_t entry = 0;
        std::uint64_t requests = 0;
    };

    /// Starts a visit (call in Enter, with the node's SetNextNode).
    Visit Enter(const Plotweaver::VignetteData::SetVignetteNode& moveOn) noexcept
    {
        moveOn_ = &moveOn;
        ++count_;
        return Now();
    }
    /// Ends the current visit (call in Exit).
    void Exit() noexcept { ++count_; }
    /// The visit going on now (for code that runs later in the same visit, such as a listener).
    Visit Now() const noexcept { return {count_, moveOn_ != nullptr ? moveOn_->Requests() : 0}; }
    /// The node has been neither exited nor entered again, nor asked to move on, since `visit` began.
    bool Current(Visit visit) const noexcept
    {
        const Visit now = Now();
        return visit.entry == now.entry && visit.requests == now.requests;
    }

private:
    std::uint64_t count_ = 0;
    const Plotweaver::VignetteData::SetVignetteNode* moveOn_ = nullptr;
};

} // namespace Tarn::Corvale::Vignette::Data
