/*
 * Fills the shared type registry in one call, running the asset and story graph registration
 * functions before it adds five types itself, among them the EntityReference component and the
 * Entity asset that component points to.
 */
#include "entities/EntityTypes.h"

#include "assets/AssetTypes.h"
#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/SceneRenderSettings.h"
#include "entities/Tag.h"
#include "entities/TagReference.h"
#include "story/graph/StoryGraphTypes.h"

namespace Tarn::Corvale::Data
{

void RegisterEntityTypes()
{
    AssetManagement::RegisterAssetTypes();
    Plotweaver::RegisterStoryGraphTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Tag>();
    registry.Register<Tags::TagReference>();
    registry.Register<SceneRenderSettings>();
    registry.Register<Entities::Entity>();
    registry.Register<Entities::EntityReference>();
}

} // namespace Tarn::Corvale::Data
