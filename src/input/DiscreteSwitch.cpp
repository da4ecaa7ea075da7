/*
 * Keeps one current index into a list of optional states and raises listeners as it changes. Jump,
 * Increment, Decrement and SwitchReset all end in MoveTo, which brings the target into range by
 * the wrap mode, checks it, and only then writes the index and direction and raises the hooks.
 * OnFirstFrame sets the index directly instead, as there is no earlier state to exit. Both paths
 * find hooks through StateAt, so a bad index or an absent entry raises no state hooks.
 */
#include "input/DiscreteSwitch.h"

#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(DiscreteSwitch)
{
    type.Field("_initial", &DiscreteSwitch::_initial)
        .Field("_wrap", &DiscreteSwitch::_wrap)
        .Field("_states", &DiscreteSwitch::_states)
        .Field("StateChanged", &DiscreteSwitch::StateChanged)
        .Method("SwitchReset", &DiscreteSwitch::SwitchReset)
        .Method("Increment", &DiscreteSwitch::Increment)
        .Method("Decrement", &DiscreteSwitch::Decrement)
        .Method("Jump", &DiscreteSwitch::Jump);
}

void DiscreteSwitch::DiscreteState::DescribeRecord(Engine::RecordBuilder<DiscreteState>& record)
{
    record.Field("Enter", &DiscreteState::Enter)
        .Field("Exit", &DiscreteState::Exit)
        .Field("Increment", &DiscreteState::Increment)
        .Field("Decrement", &DiscreteState::Decrement);
}

const Core::Notify& DiscreteSwitch::Log()
{
    return Core::LoggerOf<DiscreteSwitch>();
}

void DiscreteSwitch::OnFirstFrame()
{
    // Stored without a range check: with three states and `_initial` 7 no Enter is raised, yet
    // StateChanged still reports (-1, 7).
    current_ = _initial;
    if (DiscreteState* state = StateAt(current_))
        state->Enter.Invoke();
    StateChanged.Invoke(-1, current_);
}

void DiscreteSwitch::Jump(int target)
{
    MoveTo(target);
}

void DiscreteSwitch::Increment()
{
    // The cast comes before the addition, since widening a finished int sum would be too late.
    MoveTo(static_cast<std::int64_t>(current_) + _direction);
}

void DiscreteSwitch::Decrement()
{
    MoveTo(static_cast<std::int64_t>(current_) - _direction);
}

void DiscreteSwitch::SwitchReset()
{
    MoveTo(_initial);
}

void DiscreteSwitch::MoveTo(std::int64_t target)
{
    const auto length = static_cast<std::int64_t>(_states.size());
    const bool wraps = _wrap == WrapMode::Default || _wrap == WrapMode::Loop;
    // The new direction takes effect only with the move: a refused move leaves the switch as it was.
    int direction = _direction;
    // With three states, Increment from 2 asks for 3: `Loop` gives 0, `PingPong` gives 1 with
    // direction -1, and the clamping modes leave 3 to be refused below.
    if (target < 0)
    {
        if (_wrap == WrapMode::PingPong)
        {
            direction = 1;
            target = 1;
        }
        else if (wraps)
        {
            target = length - 1;
        }
    }
    else if (target >= length)
    {
        if (_wrap == WrapMode::PingPong)
        {
            direction = -1;
            target = length - 2;
        }
        else if (wraps)
        {
            target = 0;
        }
    }
    // An adjusted target can still miss: an empty list under `Loop` turns -1 into length - 1 = -1,
    // and `PingPong` with one state turns 1 into -1. The log shows the adjusted value.
    if (!IsValid(target))
    {
        Log().Error(this, "Request target {0} out of bounds", target);
        return;
    }

    _direction = direction;
    // Local copies, because a listener may move the switch again and change current_ while the
    // hooks below still need this move's indices.
    const int previous = current_;
    const int current = static_cast<int>(target);
    current_ = current;
    if (DiscreteState* old = StateAt(previous))
    {
        old->Exit.Invoke();
        if (current > previous)
            old->Increment.Invoke();
        else if (current < previous)
            old->Decrement.Invoke();
    }
    if (DiscreteState* entered = StateAt(current))
        entered->Enter.Invoke();
    StateChanged.Invoke(previous, current);
}

bool DiscreteSwitch::IsValid(std::int64_t index) const noexcept
{
    return index >= 0 && index < static_cast<std::int64_t>(_states.size());
}

DiscreteSwitch::DiscreteState* DiscreteSwitch::StateAt(std::int64_t index) noexcept
{
    if (!IsValid(index))
        return nullptr;
    std::optional<DiscreteState>& entry = _states[static_cast<std::size_t>(index)];
    return entry ? &*entry : nullptr;
}

void DiscreteSwitch::Reset()
{
    _wrap = WrapMode::Loop;
    _states.assign(2, DiscreteState{});
}

} // namespace Tarn::Corvale::Input
