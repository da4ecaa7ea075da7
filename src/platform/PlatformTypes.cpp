/*
 * Fills the shared TypeRegistry with the engine's types, some directly and the rest through one
 * registration function per area. Object goes in before the types built on it, and Component
 * before the concrete components.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/Audio.h"
#include "platform/events/EventSystem.h"
#include "platform/gui/GuiBehaviour.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UITypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Engine
{

void RegisterPlatformTypes()
{
    // A new platform type belongs either here or in its area's function, after its base.
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Object>();
    registry.Register<ObjectTemplate>();
    registry.Register<SceneObject>();
    registry.Register<Component>();
    registry.Register<Transform>();
    registry.Register<Light>();
    registry.Register<MissingComponent>();
    registry.Register<LightProbes>();
    registry.Register<AnalyticsClient>();
    registry.Register<RecordingAnalyticsClient>();
    // These run after Component is registered, because component types such as Camera are among
    // those they add.
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterEventTypes();
    RegisterUITypes();
    registry.Register<GuiBehaviour>();
}

} // namespace Engine
