#pragma once
// SmoothSwitch: a value that glides towards Target and reports each step through SwitchProgress. It
// moves with a critically damped spring, using one smooth time and speed cap while it approaches
// `_smoothCenter` (the target lies on the same side of the value as the centre) and another while it
// leaves it, so it can, say, return to rest quickly and drift away slowly.
//
// On its first frame value and target are `_smoothCenter`. Writing Target (a new value that is not
// approximately the old one) restarts the movement routine, whose first step runs inside the write;
// enabling the switch restarts it when the target is not approximately the value. Each step (once per
// frame, routine phase): when within `_closeEnoughMovement` of the target the value lands on it, the
// velocity is zeroed, SwitchProgress reports it and the routine ends; otherwise the value takes one
// spring step of game (scaled) frame time and SwitchProgress reports it. Listeners of SwitchProgress
// may write Target.

#include "input/IContinuousSwitch.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"

namespace Tarn::Corvale::Input
{

class SmoothSwitch : public Engine::Component
{
    TARN_OBJECT(SmoothSwitch, Engine::Component, "Tarn.Corvale.Input.SmoothSwitch")

public:
    float Target() const noexcept { return _target; }
    /// A target approximately equal to the current one changes nothing. While the switch's object is
    /// inactive the target is only stored; the switch moves towards it once enabled.
    void SetTarget(float target);

    /// The value, as last reported.
    float Current() const noexcept { return _current; }
    float Velocity() const noexcept { return _velocity; }
    /// Whether the movement routine is running.
    bool IsMoving() const noexcept { return movement_.IsRunning(); }

    SwitchProgressChanged& SwitchProgress() noexcept { return _switchProgress; }

    // Authored settings, for switches built in code.
    float SmoothCenter() const noexcept { return _smoothCenter; }
    void SetSmoothCenter(float center) noexcept { _smoothCenter = center; }
    float ApproachingCenterSmoothTime() const noexcept { return _approachingCenterSmoothTime; }
    void SetApproachingCenterSmoothTime(float seconds) noexcept { _approachingCenterSmoothTime = seconds; }
    float ApproachingCenterMaxVelocity() const noexcept { return _approachingCenterMaxVelocity; }
    void SetApproachingCenterMaxVelocity(float perSecond) noexcept { _approachingCenterMaxVelocity = perSecond; }
    float LeavingCenterSmoothTime() const noexcept { return _leavingCenterSmoothTime; }
    void SetLeavingCenterSmoothTime(float seconds) noexcept { _leavingCenterSmoothTime = seconds; }
    float LeavingCenterMaxVelocity() const noexcept { return _leavingCenterMaxVelocity; }
    void SetLeavingCenterMaxVelocity(float perSecond) noexcept { _leavingCenterMaxVelocity = perSecond; }
    float CloseEnoughMovement() const noexcept { return _closeEnoughMovement; }
    void SetCloseEnoughMovement(float distance) noexcept { _closeEnoughMovement = distance; }

    /// The authoring tool's reset: centre 0.5, approaching 0.5 s and 9 per second, leaving 3 s and 3 per
    /// second, close enough at the smallest float.
    void Reset();

protected:
    void OnEnable() override;
    void OnFirstFrame() override;

private:
    Engine::Routine Movement();
    void StartMovement();

    SwitchProgressChanged _switchProgress;
    float _smoothCenter = 0;
    float _approachingCenterSmoothTime = 0;
    float _approachingCenterMaxVelocity = 0;
    float _leavingCenterSmoothTime = 0;
    float _leavingCenterMaxVelocity = 0;
    float _closeEnoughMovement = 0;

    float _current = 0;
    float _velocity = 0;
    float _target = 0;
    Engine::RoutineHandle movement_;
};

} // namespace Tarn::Corvale::Input
