#pragma once
// DiscreteSwitch: an indexed list of states. Story steps, sequence clips and buttons move it with
// Jump, Increment and Decrement; authored listeners on each state's hooks react to the moves.
//
// On its first frame it enters `_initial`: that state's Enter (when the index is valid and the entry
// present), then StateChanged(-1, Current). A move to `target`:
//   1. leaves the range: `Default` and `Loop` wrap round to the other end; `PingPong` turns back (the
//      direction flips, so Increment walks the other way); `Once`/`Clamp` and `ClampForever` keep it;
//   2. a target still out of range logs "Request target {0} out of bounds" and changes nothing;
//   3. otherwise the old state's Exit, then its Increment (index went up) or Decrement (went down),
//      then the new state's Enter, then StateChanged(previous, current).
// Jumping to the current index raises Exit, Enter and StateChanged, but neither Increment nor
// Decrement. So a wrapping Increment from the last state raises the last state's Decrement.
//
// Hooks run synchronously inside the move; a listener may move the switch again (the nested move runs
// to its end first, and the outer one then finishes raising its own hooks).

#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/math/WrapMode.h"
#include "platform/serialization/RecordBuilderFwd.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tarn::Corvale::Input
{

using Engine::WrapMode;

/// Raised after every move with the previous and the current state index.
using StateChangedEvent = Engine::EventHook<int, int>;

class DiscreteSwitch : public Engine::Component
{
    TARN_OBJECT(DiscreteSwitch, Engine::Component, "Tarn.Corvale.Input.DiscreteSwitch")

public:
    /// The hooks of one state.
    struct DiscreteState
    {
        /// Raised when the switch moves to this state (also when it jumps to it from itself).
        Engine::EventHook<> Enter;
        /// Raised when the switch leaves this state (also when it jumps to it from itself).
        Engine::EventHook<> Exit;
        /// Raised, after Exit, when the switch leaves this state for a higher index.
        Engine::EventHook<> Increment;
        /// Raised, after Exit, when the switch leaves this state for a lower index.
        Engine::EventHook<> Decrement;

        static void DescribeRecord(Engine::RecordBuilder<DiscreteState>& record);
    };

    /// The switch's logger ("Tarn.Corvale.Input.DiscreteSwitch").
    static const Core::Notify& Log();

    /// The current state index (0 before the first frame; `_initial` then, even when that is not a
    /// valid index).
    int Current() const noexcept { return current_; }
    /// +1, or -1 while a `PingPong` switch walks down.
    int Direction() const noexcept { return _direction; }

    /// Moves to `target`, wrapping by `_wrap` (see the header comment).
    void Jump(int target);
    /// Jump(Current + direction).
    void Increment();
    /// Jump(Current - direction).
    void Decrement();
    /// Jump(`_initial`).
    void SwitchReset();

    StateChangedEvent StateChanged;

    /// The state entries; an absent entry has no hooks (moves to and from it raise only StateChanged).
    std::vector<std::optional<DiscreteState>>& States() noexcept { return _states; }
    const std::vector<std::optional<DiscreteState>>& States() const noexcept { return _states; }
    int Initial() const noexcept { return _initial; }
    void SetInitial(int index) noexcept { _initial = index; }
    WrapMode Wrap() const noexcept { return _wrap; }
    void SetWrap(WrapMode wrap) noexcept { _wrap = wrap; }

    /// The authoring tool's reset: `Loop`, and two states without listeners.
    void Reset();

protected:
    void OnFirstFrame() override;

private:
    // Wide, so that a step from an extreme authored index cannot overflow.
    void MoveTo(std::int64_t target);
    bool IsValid(std::int64_t index) const noexcept;
    DiscreteState* StateAt(std::int64_t index) noexcept;

    int _initial = 0;
    WrapMode _wrap = WrapMode::Default;
    std::vector<std::optional<DiscreteState>> _states;

    int _direction = 1;
    int current_ = 0;
};

} // namespace Tarn::Corvale::Input
