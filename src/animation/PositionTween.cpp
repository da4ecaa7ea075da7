/*
 * Places a transform on the line between two stored points, and lets authoring commands apply or
 * capture either point. Both points are read in whatever `_space` is current, so changing it
 * reinterprets them without converting.
 */
#include "animation/PositionTween.h"

#include "animation/TweenPose.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(PositionTween)
{
    type.Field("_initial", &PositionTween::_initial);
    type.Field("_end", &PositionTween::_end);
    type.Field("_space", &PositionTween::_space);
    type.Method("JumpToInitial", &PositionTween::JumpToInitial);
    type.Method("JumpToEnd", &PositionTween::JumpToEnd);
    type.Method("SetInitial", &PositionTween::SetInitial);
    type.Method("SetEnd", &PositionTween::SetEnd);
}

void PositionTween::JumpToInitial()
{
    // Only the transform moves; the recorded progress stays, so the next applied progress replaces
    // this pose.
    PlacePosition(GetTransform(), _space, _initial);
}

void PositionTween::JumpToEnd()
{
    PlacePosition(GetTransform(), _space, _end);
}

void PositionTween::SetInitial()
{
    _initial = ReadPosition(GetTransform(), _space);
}

void PositionTween::SetEnd()
{
    _end = ReadPosition(GetTransform(), _space);
}

void PositionTween::SetProgressInternal(float p)
{
    PlacePosition(GetTransform(), _space, Engine::Vector3::Lerp(_initial, _end, Weight(p)));
    // Called after posing, so Completed listeners find the transform already moved.
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
