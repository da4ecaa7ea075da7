/*
 * Enters the app's own types in the shared TypeRegistry once the entity and pooling libraries have
 * entered theirs.
 */
#include "app/AppTypes.h"

#include "app/AnalyticDispatcher.h"
#include "app/CorvaleApp.h"
#include "app/CorvaleAppData.h"
#include "app/ScriptPlayer.h"
#include "entities/EntityTypes.h"
#include "pooling/PoolingTypes.h"

namespace Tarn::Corvale
{

void RegisterAppTypes()
{
    Data::RegisterEntityTypes();
    // Runs ahead of CorvaleApp's registration, whose _poolManager field refers to a pooling type.
    Pooling::RegisterPoolingTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Vignette::ScriptPlayer>();
    registry.Register<CorvaleAppData>();
    registry.Register<CorvaleApp>();
    registry.Register<Analytics::AnalyticDef>();
    registry.Register<Analytics::AnalyticDispatcher>();
}

} // namespace Tarn::Corvale
