#pragma once
// HeadOrientationSwitch: a continuous switch whose progress follows the head's angle about one axis.
// While enabled it listens to the input module's head rotation (once per frame, Input phase) and
// raises SwitchProgress with
//   value = offset / `_spread` + 0.5, clamped to [0, 1]   (0.5 when `_spread` is not positive),
// where offset is the shortest angle difference from `_centerAngle` to the head's Euler angle about
// `_orbitAxis`; with `_counterClockwise` it reports 1 - value. So the progress is 0.5 facing the
// centre and reaches 0 and 1 at `_spread` / 2 degrees to either side.
//
// The switch never triggers by itself: Triggered is the authored `_triggered` flag and SwitchTriggered
// is raised only by whoever else invokes it. The module is `_input` when set, otherwise the
// application root's input module (remembered in `_input`).

#include "animation/OrbitPointTween.h"
#include "core/Notify.h"
#include "input/CorvaleInputModule.h"
#include "input/HeadRotationListener.h"
#include "input/IContinuousSwitch.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class HeadOrientationSwitch : public Engine::Component, public IContinuousSwitch
{
    TARN_OBJECT(HeadOrientationSwitch, Engine::Component, "Tarn.Corvale.Input.HeadOrientationSwitch")

public:
    using OrbitAxis = Animation::OrbitPointTween::OrbitAxis;

    /// The switch's logger ("Tarn.Corvale.Input.HeadOrientationSwitch").
    static const Core::Notify& Log();

    /// The progress for the head rotation `head` (see the header comment). Throws
    /// ArgumentOutOfRangeException while the orbit axis names no axis.
    float ProgressFor(const Engine::Quaternion& head) const;

    // IContinuousSwitch
    Engine::EventHook<>& SwitchTriggered() override { return _switchTriggered; }
    SwitchProgressChanged& SwitchProgress() override { return _switchProgress; }
    /// A full disable and enable cycle: it stops following the head, then leaves the component enabled
    /// exactly when `setEnabled`, following the head again (from the next head rotation) when enabled.
    /// Calling it on an inactive switch only records the flag; the switch follows the head once its
    /// object is active.
    void SwitchReset(bool setEnabled) override;
    bool Triggered() const override { return _triggered; }
    bool Enabled() const override { return Component::Enabled(); }
    void SetEnabled(bool enabled) override { Component::SetEnabled(enabled); }
    Engine::SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }

    /// The input module followed; set it before the switch is enabled to follow another module than
    /// the application root's.
    CorvaleInputModule* Input() const noexcept { return _input.GetIfPresent(); }
    void SetInput(CorvaleInputModule* input) { _input = input; }

    // Authored settings, for switches built in code (they take effect with the next head rotation).
    OrbitAxis GetOrbitAxis() const noexcept { return _orbitAxis; }
    void SetOrbitAxis(OrbitAxis axis) noexcept { _orbitAxis = axis; }
    float CenterAngle() const noexcept { return _centerAngle; }
    void SetCenterAngle(float degrees) noexcept { _centerAngle = degrees; }
    float Spread() const noexcept { return _spread; }
    void SetSpread(float degrees) noexcept { _spread = degrees; }
    bool CounterClockwise() const noexcept { return _counterClockwise; }
    void SetCounterClockwise(bool counterClockwise) noexcept { _counterClockwise = counterClockwise; }
    void SetTriggered(bool triggered) noexcept { _triggered = triggered; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventHook<> _switchTriggered;
    SwitchProgressChanged _switchProgress;
    bool _triggered = false;
    OrbitAxis _orbitAxis = OrbitAxis::X;
    float _centerAngle = 0;
    float _spread = 0;
    bool _counterClockwise = false;

    Engine::Ref<CorvaleInputModule> _input;
    HeadRotationListener listener_;
};

} // namespace Tarn::Corvale::Input
