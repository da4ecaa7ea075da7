#pragma once
// SetVignetteNode: the callback a player installs on a node before entering it. Calling it with a
// node moves the player to that node; calling it with nullptr ends the graph. Copies share one
// target, so installing it on every entered node allocates nothing.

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

    /// Runs the player's transition synchronously. The target stays alive for the call even when
    /// the transition reinstalls or drops this callback.
    void operator()(VignetteNode* next) const;

    explicit operator bool() const noexcept { return target_ != nullptr; }
    /// Both copies of one installed callback.
    bool operator==(const SetVignetteNode& other) const noexcept { return target_ == other.target_; }

private:
    std::shared_ptr<const std::function<void(VignetteNode*)>> target_;
};

} // namespace Tarn::Plotweaver::VignetteData
