#pragma once
// EntityReference: the component that makes its scene object play an entity. It registers with the
// application's tracker in its created step and unregisters in its destroyed step, so registration
// follows the component's life, not its enabled state. A reference without an entity, or created
// while no application root is present, is not registered (a warning names the scene object).
//
// The tag map (every TagReference on this object and below it, inactive ones included) and the tag
// matcher built from its keys are made on first use and frozen: tag references added or removed
// later are not seen.

#include "entities/Entity.h"
#include "entities/Tag.h"
#include "entities/TagMatcher.h"
#include "entities/TagReference.h"
#include "platform/world/Component.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace Tarn::Corvale::Data::Entities
{

class EntityTracker;
class EntityTrackerOwner;

class EntityReference : public Engine::Component
{
    TARN_OBJECT(EntityReference, Engine::Component, "Tarn.Corvale.Data.Entities.EntityReference")

public:
    using TagReferenceList = std::vector<Engine::Ref<Tags::TagReference>>;

    /// The entity this scene object plays (may be unset in authored data).
    Entity* GetEntity() const noexcept { return _entity.GetIfPresent(); }
    const Engine::Ref<Entity>& EntityRef() const noexcept { return _entity; }
    /// For objects built in code: takes effect at registration, so set it before the created step.
    void SetEntity(Entity* entity) { _entity = entity; }

    bool HasTag(const Engine::Ref<Tag>& searchTag);
    /// The first tag reference listed under the tag; none when the tag is absent.
    Tags::TagReference* Get(const Engine::Ref<Tag>& searchTag);
    /// The map's own list for the tag (not a copy), or null when the tag is absent.
    const TagReferenceList* GetAll(const Engine::Ref<Tag>& searchTag);
    /// A carrier whose required tags are every tag found below this reference.
    const TagMatcher& GetTagMatcher();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using TagMap = std::unordered_map<Engine::Ref<Tag>, TagReferenceList>;

    TagMap& TagToRefs();

    Engine::Ref<Entity> _entity;
    std::optional<TagMap> _tagToRefs;
    std::optional<TagMatcher> _tagMatcher;
    // The root this reference registered with; its tracker is only used while the root is present.
    Engine::Ref<EntityTrackerOwner> registeredWith_;
};

} // namespace Tarn::Corvale::Data::Entities
