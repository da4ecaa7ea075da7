/*
 * Keeps a list of references for each entity and answers lookups from it. The lookups meet in
 * ListOf, which gives null for an entity without references: Has and HasWithTag turn that into
 * false, while FindAll, and through it Find and FindWithTags, throws. The lists hold plain
 * pointers that own nothing, so a reference has to be unregistered before it is destroyed.
 */
#include "entities/EntityTracker.h"

#include "entities/CorvaleException.h"
#include "entities/EntityReference.h"
#include "entities/TagMatcher.h"

#include <algorithm>

namespace Tarn::Corvale::Data::Entities
{

namespace
{
Engine::Ref<EntityTrackerOwner>& PublishedOwner()
{
    // Created on first use, so it does not depend on the initialisation order of other static
    // objects. Being a handle, it reads as absent once the owner is destroyed.
    static Engine::Ref<EntityTrackerOwner> owner;
    return owner;
}

[[noreturn]] void ThrowNotFound(Entity* entity)
{
    throw CorvaleException("Could not find EntityReference for Entity '{0}'", EntityDisplayName(entity));
}
} // namespace

std::string EntityDisplayName(const Entity* entity)
{
    return Engine::IsPresent(entity) ? entity->Name() : std::string("<Null Entity>");
}

EntityTrackerOwner* EntityTracker::Owner() noexcept
{
    return PublishedOwner().GetIfPresent();
}

void EntityTracker::SetOwner(EntityTrackerOwner* owner)
{
    PublishedOwner() = Engine::Ref<EntityTrackerOwner>(owner);
}

void EntityTracker::Register(EntityReference& reference)
{
    const Engine::Ref<Entity>& entity = reference.EntityRef();
    if (!entity)
        throw Engine::ArgumentException("An EntityReference without an entity cannot be registered.", "reference");
    _entityToRef[entity].push_back(&reference);
}

void EntityTracker::Unregister(EntityReference& reference)
{
    // The list is looked up by the entity the reference names now, which must therefore be the one
    // it had at Register.
    auto found = _entityToRef.find(reference.EntityRef());
    if (found == _entityToRef.end())
        throw CorvaleException("Attempted to unregister an EntityReference that was not registered.");
    ReferenceList& list = found->second;
    // A reference missing from a list that does exist is passed over without an error.
    if (auto at = std::find(list.begin(), list.end(), &reference); at != list.end())
        list.erase(at);
    // Dropping the key keeps stored lists non-empty, which lets Has test only for a list and Find
    // call front() without a check.
    if (list.empty())
        _entityToRef.erase(found);
}

const EntityTracker::ReferenceList* EntityTracker::ListOf(Entity* entity) const
{
    // A null entity counts as unregistered, so Has answers false and Find throws with "<Null
    // Entity>" in its message.
    if (entity == nullptr)
        return nullptr;
    auto found = _entityToRef.find(Engine::Ref<Entity>(entity));
    return found == _entityToRef.end() ? nullptr : &found->second;
}

bool EntityTracker::Has(Entity* entity) const
{
    return ListOf(entity) != nullptr;
}

EntityReference& EntityTracker::Find(Entity* entity) const
{
    return *FindAll(entity).front();
}

const EntityTracker::ReferenceList& EntityTracker::FindAll(Entity* entity) const
{
    const ReferenceList* list = ListOf(entity);
    if (list == nullptr)
        ThrowNotFound(entity);
    return *list;
}

EntityReference& EntityTracker::FindWithTags(Entity* entity, TagList tags) const
{
    const TagMatcher query(tags, {}, {});
    // A score of zero or more is a match. Scoring builds and freezes the tag map of each reference
    // tried; those after the first match are not touched.
    for (EntityReference* reference : FindAll(entity))
        if (query.Score(reference->GetTagMatcher()) >= 0)
            return *reference;
    throw CorvaleException("Could not find EntityReference for Entity '{0}' matching {1}", EntityDisplayName(entity),
                           query.ToString());
}

bool EntityTracker::HasWithTag(Entity* entity, const Engine::Ref<Tag>& tag) const
{
    const ReferenceList* list = ListOf(entity);
    if (list == nullptr)
        return false;
    const TagMatcher query(tag);
    return std::any_of(list->begin(), list->end(),
                       [&query](EntityReference* reference) { return query.Score(reference->GetTagMatcher()) >= 0; });
}

} // namespace Tarn::Corvale::Data::Entities
