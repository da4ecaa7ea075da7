#pragma once
// SceneObjectExtensions: helpers over scene objects and their hierarchy. Every function that takes an
// instance throws NullReferenceException "Instance must not be a null reference!" when the instance is
// missing (null or destroyed), except SafeName and GetNodePath, which answer for a missing object.
// All of them belong on the frame-loop thread.

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/world/Component.h"
#include "platform/world/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Tarn::Core
{

class SceneObjectExtensions
{
public:
    SceneObjectExtensions() = delete;

    /// The object's name, or "<null>" for a missing object.
    static std::string SafeName(const Engine::Object* instance);

    /// Moves the instance under `parent` (the scene root when parent is missing) as its last child,
    /// keeping its world placement or its local one.
    static void SetParent(Engine::SceneObject* instance, Engine::SceneObject* parent, bool preserveWorldTransform);
    [[deprecated("Use SetParent")]] static void ReparentTo(Engine::SceneObject* instance, Engine::SceneObject* parent,
                                                           bool preserveLocalTransform);

    /// Moves every child of instance under parent, after parent's own children, in their order.
    /// A parent inside one of the children's subtrees throws InvalidOperationException before any moves.
    static void SetChildrenParentTo(Engine::SceneObject* instance, Engine::SceneObject* parent,
                                    bool preserveWorldTransforms);
    [[deprecated("Use SetChildrenParentTo")]] static void
    ReparentChildrenTo(Engine::SceneObject* instance, Engine::SceneObject* parent, bool preserveLocalTransforms);

    /// A new empty, active scene object named childName, the instance's last child.
    static Engine::SceneObject& CreateEmptyChild(Engine::SceneObject* instance, std::string childName);

    /// Removes every "(Clone)" from the object's name.
    static void CleanName(Engine::SceneObject* instance);

    /// The names from the root down to the instance, joined with '/' ("Level/Door/Handle"), without
    /// leading '/'; empty for a missing instance.
    static std::string GetNodePath(const Engine::SceneObject* instance);

    /// Sets or clears HideInHierarchy, then deactivates and reactivates an active object so that views
    /// refresh (its components see a disable and an enable); an inactive object stays inactive.
    static void HideInHierachy(Engine::SceneObject* instance, bool hide = true);
    /// Sets the flags to DontSave, or to HideAndDontSave when hide, then refreshes as HideInHierachy does.
    static void DontSaveAndHideInHierachy(Engine::SceneObject* instance, bool hide);
    /// Sets the flags of the object and of every descendant (no refresh).
    static void RecursivelySetFideFlags(Engine::SceneObject* instance, Engine::HideFlags flags);

    /// Local position zero, rotation identity, scale one.
    static void ResetTransformation(Engine::SceneObject* instance);
    /// The object or one of its ancestors carries a physics body.
    static bool HasRigidbodyAncestor(Engine::SceneObject* instance);
    /// A world box that starts empty at the root's position and grows to enclose the bounds of every
    /// renderer on the root and its descendants (inactive ones too when asked).
    static Engine::Bounds GetBounds(Engine::SceneObject* root, bool includeInactive);

    /// The first object named exactly `name`, breadth-first, the start object included; null when none.
    /// Uses one scratch queue shared by all calls: not re-entrant.
    static Engine::SceneObject* FindDescendant(Engine::SceneObject* instance, std::string_view name);
    static Engine::Transform* FindDescendant(Engine::Transform* instance, std::string_view name);
    /// Null for an empty findStr; otherwise the object at the relative path findStr ("a/b/c"), or
    /// failing that the first descendant named findStr.
    static Engine::SceneObject* FindDescendantWithPathOrName(Engine::SceneObject* go, std::string_view findStr);

    /// The first component of `type` (or a subclass), depth-first, own object first, children in order;
    /// inactive objects and their subtrees are skipped unless includeInactive.
    static Engine::Component* GetComponentInChildren(Engine::SceneObject* instance, const Engine::TypeInfo& type,
                                                     bool includeInactive);

    /// The first T on the object or, walking upwards, on its ancestors; null when none.
    template <class T> static T* GetComponentInAncestor(Engine::SceneObject* go)
    {
        for (Engine::SceneObject* object = &Required(go); object != nullptr; object = ParentOf(*object))
            if (T* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }

    /// The object's first T, or a new one added to it.
    template <class T> static T& GetOrAddComponent(Engine::SceneObject* instance)
    {
        Engine::SceneObject& object = Required(instance);
        if (T* found = object.GetComponent<T>())
            return *found;
        return object.AddComponent<T>();
    }
    template <class T> static T& GetOrAddComponent(Engine::Component* component)
    {
        return GetOrAddComponent<T>(&Required(component).GetSceneObject());
    }

    /// The template's first stored component whose type is named typeName (simple or full name; no
    /// subclasses), depth-first, own object first; null when none.
    static Engine::Component* FindComponentInTemplate(const Engine::ObjectTemplate& object, std::string_view typeName);
    /// Every such component, in the same order.
    static std::vector<Engine::Component*> FindComponentsInTemplate(const Engine::ObjectTemplate& object,
                                                                    std::string_view typeName);

    /// True when one of the object's components is a MissingComponent (its type could not be made).
    static bool CheckForUnhookedScript(const Engine::SceneObject* object);
    /// The same for the object or any descendant, inactive ones included.
    static bool RecurseAndCheckForUnhookedScript(const Engine::SceneObject* object);

private:
    template <class T> static T& Required(T* instance)
    {
        if (!Engine::IsPresent(instance))
            ThrowMissingInstance();
        return *instance;
    }
    [[noreturn]] static void ThrowMissingInstance();
    static Engine::SceneObject* ParentOf(const Engine::SceneObject& object);
};

} // namespace Tarn::Core
