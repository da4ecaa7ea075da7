/*
 * Adds this library's two asset types to the shared type registry, after the registration calls of
 * the platform and core layers.
 */
#include "assets/AssetTypes.h"

#include "assets/DataBundle.h"
#include "assets/Index.h"
#include "core/CoreTypes.h"
#include "platform/PlatformTypes.h"

namespace Tarn::AssetManagement
{

void RegisterAssetTypes()
{
    Engine::RegisterPlatformTypes();
    Core::RegisterCoreTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Index>();
    registry.Register<DataBundle>();
}

} // namespace Tarn::AssetManagement
