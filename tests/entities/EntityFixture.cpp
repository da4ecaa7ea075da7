/*
 * Sets up the world the entity tests share: types are registered first, then a root carrying the
 * tracker is created, so that references made later have somewhere to register.
 */
#include "EntityFixture.h"

#include "entities/EntityTypes.h"
#include "platform/world/Reflect.h"

namespace EntityTests
{

EntityFixture::EntityFixture()
{
    Tarn::Corvale::Data::RegisterEntityTypes();
    Testing::RegisterTrackerRoot();
    root = &Create("Root").AddComponent<TrackerRoot>();
}

EntityReference& EntityFixture::Play(Entity* entity, std::string name, Engine::Transform* parent)
{
    Engine::SceneObject& object = Create(std::move(name), parent);
    // Kept inactive until the entity is set; activation then registers the reference under the
    // right entity.
    object.SetActive(false);
    auto& reference = object.AddComponent<EntityReference>();
    reference.SetEntity(entity);
    object.SetActive(true);
    return reference;
}

TagReference& EntityFixture::Label(Engine::SceneObject& parent, std::string name, std::vector<Tag*> tags)
{
    auto& tagReference = Create(std::move(name), &parent.GetTransform()).AddComponent<TagReference>();
    for (Tag* tag : tags)
        tagReference.tags.emplace_back(tag);
    return tagReference;
}

} // namespace EntityTests
