#include "animation/AnimationTypes.h"

#include "animation/MoveToCameraTween.h"
#include "animation/OrbitPointTween.h"
#include "animation/PositionSineTween.h"
#include "animation/PositionTween.h"
#include "animation/QuadScaleTween.h"
#include "animation/RotationTween.h"
#include "animation/ScaleTween.h"
#include "animation/TransformTween.h"
#include "animation/TweenBase.h"
#include "animation/UniformScaleTween.h"

#include "app/AppTypes.h"
#include "platform/RenderTypes.h"
#include "platform/TypeInfo.h"

namespace Tarn::Corvale::Animation
{

void RegisterAnimationTypes()
{
    RegisterAppTypes();
    // The quad scale tween names a mesh renderer.
    Engine::RegisterRenderTypes();
    auto& registry = Engine::TypeRegistry::Instance();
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
}

} // namespace Tarn::Corvale::Animation
