#pragma once
// SecretSwitch: toggles a state when it is clicked in an authored rhythm. With N time tolerances
// (min, max seconds), the state toggles on a click when the last N clicks were made with gaps that
// each lie within the matching tolerance: the gap before the k-th of them within tolerance k (k from
// 1; entry 0 is never used, and a (0, 0) entry matches no gap). Clicks are timed in unscaled real
// time, so the rhythm works while game time is paused. The window slides with every click: after a
// toggle, one more click in rhythm toggles back. Without tolerances a click does nothing.
//
// On its first frame it raises `_switchToggled` with the current state (false); each toggle raises it
// with the new state.

#include "platform/core/EventHook.h"
#include "platform/events/PointerEvents.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"

#include <deque>
#include <optional>
#include <vector>

namespace Tarn::Corvale::Input
{

class SecretSwitch : public Engine::Component, public Engine::IPointerClickHandler
{
    TARN_OBJECT(SecretSwitch, Engine::Component, "Tarn.Corvale.Input.SecretSwitch")

public:
    /// Records the click and runs the rhythm check.
    void OnPointerClick(Engine::PointerEventData* eventData) override;

    bool State() const noexcept { return _state; }
    Engine::EventHook<bool>& SwitchToggled() noexcept { return _switchToggled; }

    /// The tolerances: x the shortest, y the longest gap in seconds. Set them before the first click.
    std::vector<Engine::Vector2>& TimeTolerances() noexcept { return _timeTolerances; }

protected:
    void OnFirstFrame() override;

private:
    bool InRhythm() const;

    std::vector<Engine::Vector2> _timeTolerances;
    Engine::EventHook<bool> _switchToggled;

    bool _state = false;
    // The last N click times, oldest first; -1 where no click was made yet. Made on the first click.
    std::optional<std::deque<float>> _timesClicked;
};

} // namespace Tarn::Corvale::Input
