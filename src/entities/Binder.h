#pragma once
// Binder: the record that authored node and clip data embed to reach a scene object. It names an
// entity and, optionally, a tag; Target resolves them through the application's tracker to a scene
// object and caches it. A cached target that is no longer present is bound again on the next access,
// so a binder survives the unloading and reloading of its target's scene.
//
// Use: optionally Valid or Exists() to test, then Target or a typed lookup (all go through Target).
// Binding an entity that has no registered reference, or a tag that the entity's first reference
// does not carry below it, raises CorvaleException; the caller reports it (story nodes do so through
// BindOrSkip). Nothing is logged here.

#include "entities/Entity.h"
#include "entities/Tag.h"
#include "platform/core/Enum.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/RecordBuilderFwd.h"
#include "platform/world/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarn::Corvale::Data::Entities
{

class EntityTracker;
class EntityTrackerOwner;

class Binder
{
public:
    enum class ComponentBind : std::int32_t
    {
        /// Look up an existing component only.
        Default = 0,
        /// Look up; add a new component when none is present.
        AddIfMissing = 1,
        /// Always add a new component.
        Add = 2,
    };
    TARN_NESTED_ENUM(ComponentBind, "Tarn.Corvale.Data.Entities.Binder.ComponentBind", Default, AddIfMissing, Add)

    Binder() = default;
    explicit Binder(Entity* entity, Tag* tag = nullptr) : _entity(entity), _tag(tag) {}

    Entity* GetEntity() const noexcept { return _entity.GetIfPresent(); }
    Tag* GetTag() const noexcept { return _tag.GetIfPresent(); }
    /// The entity's name, or "<Null Entity>".
    std::string EntityName() const;
    /// The tag's name, or "<Null Tag>".
    std::string TagName() const;
    /// An entity is present.
    bool Valid() const noexcept { return _entity.IsPresent(); }

    /// The cached target while it is present; otherwise binds again. Raises CorvaleException when
    /// binding fails (the cache then stays empty).
    Engine::SceneObject& Target()
    {
        if (Engine::SceneObject* cached = _target.GetIfPresent())
            return *cached;
        Engine::SceneObject& bound = BindTarget();
        _target = bound;
        return bound;
    }

    /// The first component of type T on Target (T may be an interface), or null.
    template <class T> T* GetComponent() { return Target().GetComponent<T>(); }
    /// Every component of type T on Target, in component order.
    template <class T> std::vector<T*> GetComponents() { return Target().GetComponents<T>(); }
    /// The interface form of GetComponent: the first component implementing T, or null.
    template <class T> T* GetComponentOrInterface() { return GetComponent<T>(); }
    /// Looks up or adds a component of the concrete type T as `componentBind` says; `added` tells
    /// whether a new one was made. Any other value raises ArgumentOutOfRangeException("componentBind").
    template <class T> T* GetComponent(ComponentBind componentBind, bool& added);

    /// Whether binding can find a registered reference (with the tag below one of them, when a tag is
    /// set). Never raises; false when no application root is present.
    bool Exists();

    /// "Entity : <null>", "Entity : {entity}" or "Entity : {entity} -> {tag}".
    std::string ToString() const;

    static void DescribeRecord(Engine::RecordBuilder<Binder>& record);

protected:
    /// The application root's tracker, cached; fetched again when the cached root is gone. Null
    /// when no root is present.
    EntityTracker* Tracker();
    Engine::SceneObject& BindTarget();

private:
    Engine::Ref<Entity> _entity;
    Engine::Ref<Tag> _tag;
    Engine::Ref<EntityTrackerOwner> trackerOwner_;
    EntityTracker* _tracker = nullptr;
    Engine::Ref<Engine::SceneObject> _target;
};

template <class T> T* Binder::GetComponent(ComponentBind componentBind, bool& added)
{
    switch (componentBind)
    {
    case ComponentBind::Default:
        added = false;
        return GetComponent<T>();
    case ComponentBind::AddIfMissing:
        if (T* existing = GetComponent<T>())
        {
            added = false;
            return existing;
        }
        added = true;
        return &Target().AddComponent<T>();
    case ComponentBind::Add:
        added = true;
        return &Target().AddComponent<T>();
    }
    throw Engine::ArgumentOutOfRangeException("componentBind",
                                              std::to_string(static_cast<std::int32_t>(componentBind)));
}

} // namespace Tarn::Corvale::Data::Entities
