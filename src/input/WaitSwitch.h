#pragma once
// WaitSwitch: raises `_onEndWait` a given number of seconds of game (scaled) time after Wait is called.
// It holds at most one wait: a Wait while waiting logs the warning "WaitSwitch already waiting." and
// starts the wait afresh. The wait runs as a frame routine, so it ends early (without raising the
// hook) when the switch's object is deactivated or destroyed; disabling the component does not stop
// it. Listeners of `_onEndWait` may call Wait again.

#include "core/Notify.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"

namespace Tarn::Corvale::Input
{

class WaitSwitch : public Engine::Component
{
    TARN_OBJECT(WaitSwitch, Engine::Component, "Tarn.Corvale.Input.WaitSwitch")

public:
    /// The switch's logger ("Tarn.Corvale.Input.WaitSwitch").
    static const Core::Notify& Log();

    /// Waits `seconds`, then raises `_onEndWait`; replaces a running wait (with a warning). On an
    /// inactive object no wait starts (the engine logs the refused routine).
    void Wait(float seconds);
    /// Whether a wait is running.
    bool IsWaiting() const noexcept { return wait_.IsRunning(); }

    Engine::EventHook<>& OnEndWait() noexcept { return _onEndWait; }

private:
    Engine::Routine WaitRoutine(float seconds);

    Engine::EventHook<> _onEndWait;
    Engine::RoutineHandle wait_;
};

} // namespace Tarn::Corvale::Input
