/*
 * Registers the two scene component types with the shared type registry, after RegisterAppTypes
 * has registered the types of the app library.
 */
#include "scenes/SceneTypes.h"

#include "app/AppTypes.h"
#include "platform/core/TypeInfo.h"
#include "scenes/AdditiveLoad.h"
#include "scenes/AsyncSceneLoadManager.h"

namespace Tarn::Corvale::Scenes
{

void RegisterSceneTypes()
{
    RegisterAppTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<AdditiveLoad>();
    registry.Register<AsyncSceneLoadManager>();
}

} // namespace Tarn::Corvale::Scenes
