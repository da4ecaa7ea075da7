/*
 * Registers the clip and component types with the shared TypeRegistry, where asset loading looks
 * types up by name.
 */
#include "platform/animation/LegacyAnimationTypes.h"

#include "platform/animation/Animation.h"
#include "platform/core/TypeInfo.h"

namespace Engine
{

void RegisterLegacyAnimationTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<AnimationClip>();
    registry.Register<Animation>();
}

} // namespace Engine
