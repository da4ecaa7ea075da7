/*
 * Rotates a transform about a world point in increments, each derived from the change in curve
 * weight since the recorded progress. The pose therefore depends on that record staying in step
 * with the turns already made.
 */
#include "animation/OrbitPointTween.h"

#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"

#include <string>

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(OrbitPointTween)
{
    type.Field("_initialProgress", &OrbitPointTween::_initialProgress);
    type.Field("_pivot", &OrbitPointTween::_pivot);
    type.Field("_angle", &OrbitPointTween::_angle);
    type.Field("_orbitAxis", &OrbitPointTween::_orbitAxis);
}

namespace
{
// Being noreturn, it lets both switches end without a return value for an axis outside the enum.
[[noreturn]] void ThrowBadAxis(OrbitPointTween::OrbitAxis axis)
{
    throw Engine::ArgumentOutOfRangeException("axis", std::to_string(static_cast<std::int32_t>(axis)));
}
} // namespace

float OrbitPointTween::OrbitAxisAngle(const Engine::Quaternion& rotation, OrbitAxis axis)
{
    const Engine::Vector3 angles = rotation.EulerAngles();
    switch (axis)
    {
    case OrbitAxis::X:
        return angles.x;
    case OrbitAxis::Y:
        return angles.y;
    case OrbitAxis::Z:
        return angles.z;
    }
    ThrowBadAxis(axis);
}

Engine::Vector3 OrbitPointTween::FromOrbitAxis(OrbitAxis axis)
{
    switch (axis)
    {
    case OrbitAxis::X:
        return Engine::Vector3::Right();
    case OrbitAxis::Y:
        return Engine::Vector3::Up();
    case OrbitAxis::Z:
        return Engine::Vector3::Forward();
    }
    ThrowBadAxis(axis);
}

void OrbitPointTween::OnFirstFrame()
{
    // Recorded before the base call, so a progress set there turns from the authored pose.
    StoreProgress(_initialProgress);
    axis_ = FromOrbitAxis(_orbitAxis);
    TweenBase::OnFirstFrame();
}

void OrbitPointTween::SetProgressInternal(float p)
{
    // With a linear curve and an angle of 90, going from 0.25 to 0.75 turns 45 degrees, and going
    // back turns -45. The base call must come last: it replaces the progress this difference is
    // measured from.
    const float turn = (Weight(p) - Weight(CurrentProgress())) * _angle;
    GetTransform().RotateAround(_pivot, axis_, turn);
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
