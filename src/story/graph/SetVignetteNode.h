#pragma once
// SetVignetteNode: the callback a player installs on a node before entering it. Calling it with a
// node moves the player to that node; calling it with nullptr ends the graph. Copies share one
// target, so installing it on every entered node allocates nothing. The transition runs through the
// TransitionQueue: at once from outside, after the running one when asked for inside a transition.

#include <cstdint>
#include <functional>
#include <memory>

namespace Tarn::Plotweaver::VignetteData
{

class VignetteNode;

class SetVignetteNode
{
public:
    /// Not installed: calling it throws NullReferenceException.
    SetVignetteNode() = default;
    explicit SetVignetteNode(std::function<void(VignetteNode*)> call);
    SetVignetteNode(const SetVignetteNode&) = default;
    SetVignetteNode(SetVignetteNode&&) noexcept = default;
    /// Reinstalling the callback a node already has costs nothing.
    SetVignetteNode& operator=(const SetVignetteNode& other)
    {
        if (target_ != other.target_)
            target_ = other.target_;
        return *this;
    }
    SetVignetteNode& operator=(SetVignetteNode&&) noexcept = default;
    ~SetVignetteNode() = default;

    /// Asks for the player's transition (see TransitionQueue). The target stays alive for the call
    /// even when the transition reinstalls or drops this callback.
    void operator()(VignetteNode* next) const;
    /// How many times any copy of this callback was called: a node that called out can tell from a
    /// change that its player was asked to move on, even while that transition waits in the queue.
    std::uint64_t Requests() const noexcept { return target_ ? target_->requests : 0; }

    explicit operator bool() const noexcept { return target_ != nullptr; }
    /// Both copies of one installed callback.
    bool operator==(const SetVignetteNode& other) const noexcept { return target_ == other.target_; }

private:
    struct Target
    {
        std::function<void(VignetteNode*)> call;
        std::uint64_t requests = 0;
    };
    std::shared_ptr<Target> target_;
};

} // namespace Tarn::Plotweaver::VignetteData
