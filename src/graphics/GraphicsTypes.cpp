/*
 * Enters the graphics types into the shared type registry, after the platform and core types.
 */
#include "graphics/GraphicsTypes.h"

#include "core/CoreTypes.h"
#include "graphics/CustomProjector.h"
#include "graphics/ImageFXBase.h"
#include "graphics/OffscreenBufferCamera.h"
#include "graphics/PlatformConfig.h"
#include "graphics/ReplacementShader.h"
#include "graphics/VertexStream.h"
#include "platform/PlatformTypes.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::GFX
{

void RegisterGraphicsTypes()
{
    // These come first because the graphics types build on them: CustomProjector, for one, derives
    // from Engine::Component.
    Engine::RegisterPlatformTypes();
    Core::RegisterCoreTypes();

    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // Registration is explicit, one call per type, so a new graphics type needs its own line to be
    // registered by this function.
    registry.Register<MultiPlatform::PlatformDefinition>();
    registry.Register<MultiPlatform::PlatformConfiguration>();
    registry.Register<MultiPlatform::PlatformConfig>();
    registry.Register<TechArt::VertexStream>();
    registry.Register<ImageFXBase>();
    registry.Register<OffscreenBufferCamera>();
    registry.Register<ReplacementShaderDefinition>();
    registry.Register<ReplacementShader>();
    registry.Register<CustomProjector>();
}

} // namespace Tarn::GFX
