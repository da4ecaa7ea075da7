#include "animation/AnimationTypes.h"

#include "animation/TweenBase.h"

#include "app/AppTypes.h"
#include "platform/TypeInfo.h"

namespace Tarn::Corvale::Animation
{

void RegisterAnimationTypes()
{
    RegisterAppTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<TweenBase>();
}

} // namespace Tarn::Corvale::Animation
