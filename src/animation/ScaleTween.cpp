/*
 * Blends local scale per axis, so ends 1 and 3 at weight 0.5 give 2, before the base records the
 * progress.
 */
#include "animation/ScaleTween.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(ScaleTween)
{
    type.Field("_initial", &ScaleTween::_initial);
    type.Field("_end", &ScaleTween::_end);
}

void ScaleTween::SetProgressInternal(float p)
{
    GetTransform().SetLocalScale(Engine::Vector3::Lerp(_initial, _end, Weight(p)));
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
