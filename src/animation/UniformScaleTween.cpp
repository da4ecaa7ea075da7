/*
 * Captures a starting scale on the first frame and blends each axis from it towards one common
 * target.
 */
#include "animation/UniformScaleTween.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(UniformScaleTween)
{
    type.Field("targetScale", &UniformScaleTween::targetScale);
}

void UniformScaleTween::OnFirstFrame()
{
    // Captured before the base call, which may apply the current progress from this value.
    startScale_ = GetTransform().LocalScale();
    TweenBase::OnFirstFrame();
}

void UniformScaleTween::SetProgressInternal(float p)
{
    GetTransform().SetLocalScale(Engine::Vector3::Lerp(startScale_, Engine::Vector3::One() * targetScale, Weight(p)));
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
