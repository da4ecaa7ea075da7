#include "entities/Binder.h"

#include "entities/CorvaleException.h"
#include "entities/EntityReference.h"
#include "entities/EntityTracker.h"
#include "platform/core/Format.h"
#include "platform/serialization/FieldCodecs.h"

namespace Tarn::Corvale::Data::Entities
{

void Binder::DescribeRecord(Engine::RecordBuilder<Binder>& record)
{
    record.Field("_entity", &Binder::_entity).Field("_tag", &Binder::_tag);
}

std::string Binder::EntityName() const
{
    return EntityDisplayName(GetEntity());
}

std::string Binder::TagName() const
{
    const Tag* tag = GetTag();
    return tag != nullptr ? tag->Name() : std::string("<Null Tag>");
}

EntityTracker* Binder::Tracker()
{
    // Binders live in shared node assets that outlast a root; a tracker cached from a root that has
    // since been destroyed would never see the references registered with its successor.
    if (!trackerOwner_)
    {
        EntityTrackerOwner* owner = EntityTracker::Owner();
        trackerOwner_ = owner;
        _tracker = owner != nullptr ? &owner->Entities() : nullptr;
    }
    return _tracker;
}

Engine::SceneObject& Binder::BindTarget()
{
    EntityTracker* tracker = Tracker();
    if (tracker == nullptr)
        throw CorvaleException("Could not find EntityReference for Entity '{0}'", EntityName());
    EntityReference& reference = tracker->Find(GetEntity());
    if (!_tag)
        return reference.GetSceneObject();
    // Only the entity's first reference is searched; a tag it does not carry is reported like a
    // tag query that matches nothing.
    if (Tags::TagReference* tagged = reference.Get(_tag))
        return tagged->GetSceneObject();
    throw CorvaleException("Could not find EntityReference for Entity '{0}' matching {1}", EntityName(),
                           TagMatcher(_tag).ToString());
}

bool Binder::Exists()
{
    EntityTracker* tracker = Tracker();
    if (tracker == nullptr)
        return false;
    return _tag ? tracker->HasWithTag(GetEntity(), _tag) : tracker->Has(GetEntity());
}

std::string Binder::ToString() const
{
    if (!Valid())
        return "Entity : <null>";
    if (!_tag)
        return Engine::Format("Entity : {0}", EntityName());
    return Engine::Format("Entity : {0} -> {1}", EntityName(), TagName());
}

} // namespace Tarn::Corvale::Data::Entities
