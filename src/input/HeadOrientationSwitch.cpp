/*
 * Turns the head's angle about one axis into a progress value. OnEnable starts the listener, whose
 * callback runs ProgressFor and raises _switchProgress for each head rotation, and OnDisable stops
 * it. The settings are read afresh in every callback, but the listener checks that the axis is
 * valid only when it starts.
 */
#include "input/HeadOrientationSwitch.h"

#include "core/NotifyManager.h"
#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(HeadOrientationSwitch)
{
    type.Field("_switchTriggered", &HeadOrientationSwitch::_switchTriggered)
        .Field("_switchProgress", &HeadOrientationSwitch::_switchProgress)
        .Field("_triggered", &HeadOrientationSwitch::_triggered)
        .Field("_orbitAxis", &HeadOrientationSwitch::_orbitAxis)
        .Field("_centerAngle", &HeadOrientationSwitch::_centerAngle)
        .Field("_spread", &HeadOrientationSwitch::_spread)
        .Field("_counterClockwise", &HeadOrientationSwitch::_counterClockwise)
        .Implements<IContinuousSwitch>();
}

const Core::Notify& HeadOrientationSwitch::Log()
{
    return Core::LoggerOf<HeadOrientationSwitch>();
}

void HeadOrientationSwitch::OnEnable()
{
    listener_.Start(_input, _orbitAxis, *this, Log(),
                    [this](Engine::Quaternion head) { _switchProgress.Invoke(ProgressFor(head)); });
}

void HeadOrientationSwitch::OnDisable()
{
    listener_.Stop();
}

float HeadOrientationSwitch::ProgressFor(const Engine::Quaternion& head) const
{
    const float offset = HeadRotationListener::OffsetFrom(_centerAngle, head, _orbitAxis);
    // With _centerAngle 30 and _spread 60, a head angle of 45 gives offset 15 and 15 / 60 + 0.5 =
    // 0.75, or 0.25 counter-clockwise. The test on _spread also keeps a zero from reaching the
    // division.
    const float value = Engine::Mathf::Clamp01(_spread > 0 ? offset / _spread + 0.5f : 0.5f);
    return _counterClockwise ? 1 - value : value;
}

void HeadOrientationSwitch::SwitchReset(bool setEnabled)
{
    // Disabling first makes an enabled switch drop its listener, so that enabling it starts a new
    // one.
    SetEnabled(false);
    SetEnabled(setEnabled);
}

} // namespace Tarn::Corvale::Input
