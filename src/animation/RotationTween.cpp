/*
 * Blends two sets of Euler angles by the curve's weight and applies the result as one rotation.
 */
#include "animation/RotationTween.h"

#include "animation/TweenPose.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(RotationTween)
{
    type.Field("_modTransform", &RotationTween::_modTransform);
    type.Field("_initial", &RotationTween::_initial);
    type.Field("_end", &RotationTween::_end);
    type.Field("_space", &RotationTween::_space);
}

void RotationTween::SetProgressInternal(float p)
{
    // Angles, not quaternions, are blended: 0 to 360 at weight 0.5 gives 180, though both ends are
    // the same orientation.
    const Engine::Vector3 angles = Engine::Vector3::Lerp(_initial, _end, Weight(p));
    PlaceRotation(ModifiedTransform(_modTransform, *this), _space, Engine::Quaternion::Euler(angles));
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
