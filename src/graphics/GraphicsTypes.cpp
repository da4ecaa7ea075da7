#include "graphics/GraphicsTypes.h"

#include "core/CoreTypes.h"
#include "graphics/PlatformConfig.h"
#include "graphics/VertexStream.h"
#include "platform/PlatformTypes.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::GFX
{

void RegisterGraphicsTypes()
{
    Engine::RegisterPlatformTypes();
    Core::RegisterCoreTypes();

    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<MultiPlatform::PlatformDefinition>();
    registry.Register<MultiPlatform::PlatformConfiguration>();
    registry.Register<MultiPlatform::PlatformConfig>();
    registry.Register<TechArt::VertexStream>();
}

} // namespace Tarn::GFX
