/*
 * Adds the pooling classes to the one shared type registry after the platform and GUI toolkit have
 * added theirs, so the libraries' types are in place first. A new reflected pooling class needs
 * its own line here to be registered with the rest.
 */
#include "pooling/PoolingTypes.h"

#include "pooling/AutoRecycle.h"
#include "pooling/Pool.h"
#include "pooling/PoolDebugWindow.h"
#include "pooling/PoolInitializer.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolManagerSettings.h"
#include "pooling/PoolObject.h"

#include "gui/GuiToolkitTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Pooling
{

void RegisterPoolingTypes()
{
    Engine::RegisterPlatformTypes();
    Core::ImmediateGui::RegisterGuiToolkitTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<PoolObject>();
    registry.Register<AutoRecycle>();
    registry.Register<PoolInitializer>();
    registry.Register<Pool>();
    registry.Register<PoolManager>();
    registry.Register<PoolManagerSettings>();
    registry.Register<PoolDebugWindow>();
}

} // namespace Tarn::Pooling
