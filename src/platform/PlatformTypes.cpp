#include "platform/PlatformTypes.h"

#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/EventSystem.h"
#include "platform/Light.h"
#include "platform/Physics.h"
#include "platform/RenderSettings.h"
#include "platform/RenderTypes.h"

#include "platform/Component.h"
#include "platform/MissingComponent.h"
#include "platform/ObjectTemplate.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/TypeInfo.h"

namespace Engine
{

void RegisterPlatformTypes()
{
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
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterEventTypes();
}

} // namespace Engine
