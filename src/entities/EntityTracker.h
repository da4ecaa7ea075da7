#pragma once
// EntityTracker: the application's register of scene objects that play entities. Each entity maps to
// the EntityReference components that name it, in registration order; an entity is a key only while
// it has at least one reference. Lookups raise CorvaleException; nothing is logged here.
//
// The application root owns the single tracker and publishes itself as its owner (SetOwner) while it
// is the registered root; references and binders reach the tracker through Owner().

#include "entities/Entity.h"
#include "entities/Tag.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace Tarn::Corvale::Data::Entities
{

class EntityReference;
class EntityTracker;

/// Implemented by the application root: the component that owns the application's tracker.
class EntityTrackerOwner
{
public:
    virtual ~EntityTrackerOwner() = default;
    /// The owner's tracker, made on first request.
    virtual EntityTracker& Entities() = 0;
};

class EntityTracker
{
public:
    using ReferenceList = std::vector<EntityReference*>;
    using TagList = std::span<const Engine::Ref<Tag>>;

    /// Appends `reference` to its entity's list (twice if registered twice). Its entity must be set.
    void Register(EntityReference& reference);
    /// Removes the first occurrence of `reference` from its entity's list and drops the key when the
    /// list becomes empty. Raises "Attempted to unregister an EntityReference that was not
    /// registered." when the entity has no list.
    void Unregister(EntityReference& reference);

    bool Has(Entity* entity) const;
    /// The earliest registered reference still registered; raises "Could not find EntityReference for
    /// Entity '{0}'" when there is none.
    EntityReference& Find(Entity* entity) const;
    /// The tracker's own list (not a copy); it changes as references come and go. Raises as Find.
    const ReferenceList& FindAll(Entity* entity) const;
    /// The first reference, in registration order, that carries every tag of `tags` below it; raises
    /// "Could not find EntityReference for Entity '{0}' matching {1}" when none does.
    EntityReference& FindWithTags(Entity* entity, TagList tags) const;
    /// Whether any reference of the entity carries `tag` below it; false for an unregistered entity.
    bool HasWithTag(Entity* entity, const Engine::Ref<Tag>& tag) const;

    /// The published owner while it is present, otherwise null.
    static EntityTrackerOwner* Owner() noexcept;
    /// Publishes the application root (null withdraws it). The owner must be an engine object.
    static void SetOwner(EntityTrackerOwner* owner);

private:
    const ReferenceList* ListOf(Entity* entity) const;

    // Keyed by handle: the key stays valid (and distinct) even after the entity asset is unloaded.
    std::unordered_map<Engine::Ref<Entity>, ReferenceList> _entityToRef;
};

/// The name shown for an entity in messages: its name, or "<Null Entity>".
std::string EntityDisplayName(const Entity* entity);

} // namespace Tarn::Corvale::Data::Entities
