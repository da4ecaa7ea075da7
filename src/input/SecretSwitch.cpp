/*
 * Flips an on/off state when clicks arrive in an authored rhythm. OnPointerClick keeps a sliding
 * window of the latest click times, and InRhythm compares the gaps between them with
 * _timeTolerances. A match flips _state and raises _switchToggled, which OnFirstFrame also raises
 * with the starting state.
 */
#include "input/SecretSwitch.h"

#include "platform/world/Reflect.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(SecretSwitch)
{
    type.Field("_timeTolerances", &SecretSwitch::_timeTolerances)
        .Field("_switchToggled", &SecretSwitch::_switchToggled)
        .Implements<Engine::IPointerClickHandler>();
}

namespace
{
constexpr float NoClick = -1;
} // namespace

void SecretSwitch::OnFirstFrame()
{
    _switchToggled.Invoke(_state);
}

void SecretSwitch::OnPointerClick(Engine::PointerEventData*)
{
    // The window gets its length on the first click and is filled with NoClick; each click then
    // drops the oldest entry and appends one, so the length stays the same.
    if (!_timesClicked)
        _timesClicked.emplace(_timeTolerances.size(), NoClick);
    // Without tolerances there is no rhythm to match.
    if (_timesClicked->empty())
        return;
    _timesClicked->pop_front();
    _timesClicked->push_back(Engine::Time::RealtimeSinceStartup());
    if (!InRhythm())
        return;
    // The click times stay in the window, so the next click can complete another match that
    // overlaps this one.
    _state = !_state;
    _switchToggled.Invoke(_state);
}

bool SecretSwitch::InRhythm() const
{
    const std::deque<float>& times = *_timesClicked;
    auto next = times.begin();
    while (next != times.end() && *next == NoClick)
        ++next;
    if (next == times.end())
        return false;
    float previous = *next++;
    // Entry 0 is not read, since the first click has no gap before it. With three tolerances and
    // clicks at 10.0, 10.5 and 11.5, entry 1 is tested against 0.5 and entry 2 against 1.0. With a
    // single tolerance the loop is skipped and each click matches.
    for (std::size_t k = 1; k < _timeTolerances.size(); ++k, ++next)
    {
        // Fewer clicks than tolerances have been made so far, so the rhythm is not complete.
        if (next == times.end())
            return false;
        const Engine::Vector2 tolerance = _timeTolerances[k];
        // An entry of (0, 0) rejects the rhythm outright, even for two clicks with equal times,
        // which the range test below would accept.
        if (tolerance.x == 0 && tolerance.y == 0)
            return false;
        const float gap = *next - previous;
        if (gap < tolerance.x || gap > tolerance.y)
            return false;
        previous = *next;
    }
    return true;
}

} // namespace Tarn::Corvale::Input
