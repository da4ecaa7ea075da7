/*
 * Ties a scene object to its entity's entry in the tracker and answers tag queries about the
 * objects below it. OnCreate registers the component and remembers the owner, so that OnDestroy
 * unregisters from that same tracker and not from one published later. The tag lookups go through
 * TagToRefs, which builds the map on the first call, and GetTagMatcher takes its tags from that
 * map's keys.
 */
#include "entities/EntityReference.h"

#include "core/NotifyManager.h"
#include "entities/EntityTracker.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Data::Entities
{

TARN_DEFINE_TYPE(EntityReference)
{
    type.Field("_entity", &EntityReference::_entity, {"entity"});
}

void EntityReference::OnCreate()
{
    if (!_entity)
    {
        Core::LoggerOf<EntityReference>().Warning(this, "EntityReference on '{0}' has no Entity; it is not tracked",
                                                  Name());
        return;
    }
    EntityTrackerOwner* owner = EntityTracker::Owner();
    if (owner == nullptr)
    {
        Core::LoggerOf<EntityReference>().Warning(
            this, "No CorvaleApp is present; EntityReference on '{0}' is not tracked", Name());
        return;
    }
    owner->Entities().Register(*this);
    // Set only once Register has returned. A component that left early above keeps no owner, so
    // OnDestroy does not call Unregister, which throws for an entity without a list.
    registeredWith_ = owner;
}

void EntityReference::OnDestroy()
{
    // A root destroyed in the same step took its tracker with it: nothing is left to unregister from.
    if (EntityTrackerOwner* owner = registeredWith_.GetIfPresent())
        owner->Entities().Unregister(*this);
    registeredWith_.Reset();
}

EntityReference::TagMap& EntityReference::TagToRefs()
{
    if (_tagToRefs)
        return *_tagToRefs;
    const auto found = GetSceneObject().GetComponentsInChildren<Tags::TagReference>(true);
    // The count is only a starting bucket number, since one TagReference can carry several tags
    // and the map can still grow.
    TagMap& map = _tagToRefs.emplace(found.size());
    for (Tags::TagReference* tagReference : found)
        for (const Engine::Ref<Tag>& tag : tagReference->tags)
        {
            if (!tag)
            {
                Core::LoggerOf<EntityReference>().Warning(
                    tagReference, "TagReference on '{0}' has an empty tag entry; it is skipped", tagReference->Name());
                continue;
            }
            // A component with two different tags is listed under both; one that names the same
            // tag twice appears twice in that tag's list.
            map[tag].emplace_back(tagReference);
        }
    return map;
}

bool EntityReference::HasTag(const Engine::Ref<Tag>& searchTag)
{
    return TagToRefs().contains(searchTag);
}

Tags::TagReference* EntityReference::Get(const Engine::Ref<Tag>& searchTag)
{
    const TagReferenceList* list = GetAll(searchTag);
    // Also null when the first listed component has since been destroyed; later entries are not
    // tried.
    return list == nullptr || list->empty() ? nullptr : list->front().GetIfPresent();
}

const EntityReference::TagReferenceList* EntityReference::GetAll(const Engine::Ref<Tag>& searchTag)
{
    TagMap& map = TagToRefs();
    auto found = map.find(searchTag);
    return found == map.end() ? nullptr : &found->second;
}

const TagMatcher& EntityReference::GetTagMatcher()
{
    if (!_tagMatcher)
    {
        std::vector<Engine::Ref<Tag>> carried;
        carried.reserve(TagToRefs().size());
        for (const auto& entry : TagToRefs())
            carried.push_back(entry.first);
        _tagMatcher.emplace(carried, TagMatcher::TagList{}, TagMatcher::TagList{});
    }
    return *_tagMatcher;
}

} // namespace Tarn::Corvale::Data::Entities
