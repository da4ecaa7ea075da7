/*
 * Builds scene objects, places them in the hierarchy and manages their components and activation.
 * Ownership runs downward: a scene holds its roots, an object its children and components, while
 * the links back up are raw pointers. Create and AddComponent link the new item first and only
 * then report it to the world, and SetActive reports only changes in effective activity.
 */
#include "platform/world/SceneObject.h"

#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

namespace Engine
{

TARN_DEFINE_TYPE(SceneObject) {}

SceneObject::SceneObject(std::string name)
{
    SetName(std::move(name));
    // Most objects get a component beside their transform: room for it saves a move of the list.
    components_.reserve(2);
    // The transform must stay first in the list: GetTransform casts the front element without a
    // check.
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent, Scene* scene)
{
    World& world = World::Current();
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& created = *object;
    // A parent decides the scene, so the `scene` argument is ignored when both are given.
    Scene& home = parent ? parent->GetSceneObject().GetScene() : (scene ? *scene : world.ActiveScene());
    if (parent != nullptr && parent->GetSceneObject().IsBeingDestroyed())
        throw InvalidOperationException("Cannot create a child of a scene object that is being destroyed.");
    if (!home.IsLoaded())
        throw InvalidOperationException("Cannot create a scene object in a scene that is being unloaded.");
    // Scene, parent and ownership are set before ComponentAdded, so code run from there finds the
    // object in place.
    created.scene_ = &home;
    if (parent != nullptr)
    {
        created.parent_ = &parent->GetSceneObject();
        created.parent_->children_.push_back(std::move(object));
    }
    else
    {
        home.roots_.push_back(std::move(object));
    }
    // The transform needs its created step like any other component.
    world.ComponentAdded(created.GetTransform());
    return created;
}

Transform& SceneObject::GetTransform() const
{
    ThrowIfDestroyed();
    return static_cast<Transform&>(*components_.front());
}

Scene& SceneObject::GetScene() const
{
    ThrowIfDestroyed();
    return *scene_;
}

bool SceneObject::ActiveInHierarchy() const noexcept
{
    // One inactive ancestor is enough to answer false.
    for (const SceneObject* object = this; object != nullptr; object = object->parent_)
        if (!object->activeSelf_)
            return false;
    return !IsDestroyed();
}

void SceneObject::SetActive(bool active)
{
    ThrowIfDestroyed();
    if (activeSelf_ == active)
        return;
    // Compared before and after, because the own flag may not matter: under an inactive parent
    // both values are false and the world is not told.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive)
        World::Current().HierarchyActivationChanged(*this, nowActive);
}

void SceneObject::SetLayer(int layer)
{
    ThrowIfDestroyed();
    // With LayerCount 32, 31 passes while 32 and -1 throw, leaving the old layer in place.
    if (layer < 0 || layer >= LayerCount)
        throw ArgumentOutOfRangeException("layer", std::to_string(layer), "A layer is a number from 0 to 31.");
    layer_ = layer;
}

Component& SceneObject::AddComponent(const TypeInfo& type)
{
    if (!Component::StaticType().IsAssignableFrom(type) || Transform::StaticType().IsAssignableFrom(type))
        throw ArgumentException("'" + type.FullName() + "' is not a component type that can be added.", "type");
    // The type check above makes the downcast valid; release hands ownership straight to the new
    // pointer.
    std::unique_ptr<Object> created = type.Create();
    return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(created.release())));
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    ThrowIfDestroyed();
    if (!component)
        throw ArgumentNullException("component");
    // A type test: cheaper than a dynamic_cast, which walks the whole class tree of a non-transform.
    if (Transform::StaticType().IsAssignableFrom(component->GetType()))
        throw ArgumentException("A scene object has exactly one transform.", "component");
    if (IsBeingDestroyed())
        throw InvalidOperationException("Cannot add a component to a scene object that is being destroyed.");
    component->owner_ = this;
    components_.push_back(std::move(component));
    // Refers to the component itself, not its list slot, so it survives the list growing during
    // ComponentAdded.
    Component& added = *components_.back();
    World::Current().ComponentAdded(added);
    return added;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const
{
    ThrowIfDestroyed();
    // The first match in list order wins, so asking for the base Component type gives the
    // transform while it is not destroyed.
    for (const auto& component : components_)
        if (!component->IsDestroyed() && type.IsAssignableFrom(component->GetType()))
            return component.get();
    return nullptr;
}

} // namespace Engine
