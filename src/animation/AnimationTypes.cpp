/*
 * Fills the type registry with the tween base class and the concrete tweens, after the
 * presentation library has registered its own types. The registry is a process-wide singleton, so
 * there is nothing to pass in or keep.
 */
#include "animation/AnimationTypes.h"

#include "animation/MaterialColorTween.h"
#include "animation/MixerParameterTween.h"
#include "animation/MoveToCameraTween.h"
#include "animation/OrbitPointTween.h"
#include "animation/PositionSineTween.h"
#include "animation/PositionTween.h"
#include "animation/QuadScaleTween.h"
#include "animation/RotationTween.h"
#include "animation/ScaleTween.h"
#include "animation/TextureBlendTween.h"
#include "animation/TransformTween.h"
#include "animation/TweenBase.h"
#include "animation/UniformScaleTween.h"

#include "platform/core/TypeInfo.h"
#include "presentation/PresentationTypes.h"

namespace Tarn::Corvale::Animation
{

void RegisterAnimationTypes()
{
    RegisterPresentationTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    // The base class goes in ahead of the tweens derived from it; keep that order when adding a
    // type, and give each new tween its own line.
    registry.Register<TweenBase>();
    registry.Register<PositionTween>();
    registry.Register<RotationTween>();
    registry.Register<ScaleTween>();
    registry.Register<UniformScaleTween>();
    registry.Register<TransformTween>();
    registry.Register<PositionSineTween>();
    registry.Register<OrbitPointTween>();
    registry.Register<MoveToCameraTween>();
    registry.Register<QuadScaleTween>();
    registry.Register<MaterialColorTween>();
    registry.Register<TextureBlendTween>();
    registry.Register<MixerParameterTween>();
}

} // namespace Tarn::Corvale::Animation
