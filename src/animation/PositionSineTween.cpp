/*
 * Moves a transform along a straight line and adds a sine offset along one of its axes. The line
 * follows the curve's weight while the sine follows the raw progress, and both are computed afresh
 * on each call.
 */
#include "animation/PositionSineTween.h"

#include "animation/TweenPose.h"

#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(PositionSineTween)
{
    type.Field("_modTransform", &PositionSineTween::_modTransform);
    type.Field("_initial", &PositionSineTween::_initial);
    type.Field("_end", &PositionSineTween::_end);
    type.Field("_space", &PositionSineTween::_space);
    type.Field("_sineAxis", &PositionSineTween::_sineAxis);
    type.Field("_sineIntensity", &PositionSineTween::_sineIntensity);
    type.Field("_sinePeriod", &PositionSineTween::_sinePeriod);
}

void PositionSineTween::SetProgressInternal(float p)
{
    Engine::Transform& transform = ModifiedTransform(_modTransform, *this);
    Engine::Vector3 position = Engine::Vector3::Lerp(_initial, _end, Weight(p));
    // A period of 0 would divide by zero and place the transform at NaN: it means no offset.
    if (_sinePeriod != 0.0f)
    {
        // The axis is turned by the transform's current rotation, so the offset follows the
        // object's orientation.
        const Engine::Vector3 direction = transform.Rotation() * OrbitPointTween::FromOrbitAxis(_sineAxis);
        // A period of 1 gives one half wave: no offset at 0, full intensity at 0.5, none at 1. A
        // period of 0.5 gives a full wave.
        position = position + direction * (_sineIntensity * Engine::Mathf::Sin(p * Engine::Mathf::PI / _sinePeriod));
    }
    PlacePosition(transform, _space, position);
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
