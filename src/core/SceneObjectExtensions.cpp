/*
 * Moves, renames, flags, measures and searches scene objects by way of their transforms. Instances
 * pass through Required, which calls ThrowMissingInstance for a missing one, while SafeName and
 * GetNodePath test presence themselves. Upward walks repeat ParentOf until it returns null;
 * downward walks use an explicit stack, a queue or the engine's VisitDepthFirst. The name search
 * keeps its queue in static storage, so two searches must not overlap.
 */
#include "core/SceneObjectExtensions.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <deque>

namespace Tarn::Core
{

using Engine::Component;
using Engine::HideFlags;
using Engine::SceneObject;
using Engine::Transform;

namespace
{
// CleanName matches this text anywhere in a name, not only at its end.
constexpr std::string_view CloneSuffix = "(Clone)";

// Shared by every FindDescendant call; nothing the search calls can start another search.
std::deque<Transform*>& ScratchQueue()
{
    // Built on first use and kept between calls, so each search has to clear it before adding its
    // own start.
    static std::deque<Transform*> queue;
    return queue;
}

// The flag change only shows once views rebuild, which deactivation and reactivation make them do.
// An inactive object has nothing to refresh and must not wake up.
void Refresh(SceneObject& object)
{
    if (!object.ActiveSelf())
        return;
    object.SetActive(false);
    object.SetActive(true);
}

bool TypeNamed(const Component& component, std::string_view typeName)
{
    // This is the component's own type, so an instance of a derived class answers only to the
    // derived class's names.
    const Engine::TypeInfo& type = component.GetType();
    return type.Name() == typeName || type.FullName() == typeName;
}

bool HasMissingComponent(const SceneObject& object)
{
    return object.GetComponent<Engine::MissingComponent>() != nullptr;
}
} // namespace

void SceneObjectExtensions::ThrowMissingInstance()
{
    throw Engine::NullReferenceException("Instance must not be a null reference!");
}

SceneObject* SceneObjectExtensions::ParentOf(const SceneObject& object)
{
    Transform* parent = object.GetTransform().Parent();
    // Null marks a root object and is what ends the upward loops in GetNodePath and
    // HasRigidbodyAncestor.
    return parent ? &parent->GetSceneObject() : nullptr;
}

std::string SceneObjectExtensions::SafeName(const Engine::Object* instance)
{
    return Engine::IsPresent(instance) ? instance->Name() : "<null>";
}

void SceneObjectExtensions::SetParent(SceneObject* instance, SceneObject* parent, bool preserveWorldTransform)
{
    // A destroyed parent is treated like a null one, so its transform is never read and the
    // instance goes to the scene root.
    Transform* parentTransform = Engine::IsPresent(parent) ? &parent->GetTransform() : nullptr;
    Required(instance).GetTransform().SetParent(parentTransform, preserveWorldTransform);
}

void SceneObjectExtensions::ReparentTo(SceneObject* instance, SceneObject* parent, bool preserveLocalTransform)
{
    // The two flags are opposites: keeping the local placement means letting the world placement
    // change.
    SetParent(instance, parent, !preserveLocalTransform);
}

void SceneObjectExtensions::SetChildrenParentTo(SceneObject* instance, SceneObject* parent,
                                                bool preserveWorldTransforms)
{
    Transform& transform = Required(instance).GetTransform();
    // Moving from a snapshot in forward order appends the children to the new parent in their
    // original order; walking backwards would reverse them.
    std::vector<Transform*> children;
    // The list must be complete before the first move, because moving a child shifts the indexes.
    // With three children, moving child 0 inside this loop would turn the old child 1 into child
    // 0, and index 1 would then skip it.
    for (int i = 0; i < transform.ChildCount(); ++i)
        children.push_back(&transform.GetChild(i));
    // Check every move before making any, so a refused move never leaves the children split.
    if (Engine::IsPresent(parent))
        for (Transform* child : children)
            if (parent->GetTransform().IsChildOf(*child))
                throw Engine::InvalidOperationException(
                    "A scene object cannot become a child of itself or of its descendants.");
    // A missing parent needs no check above, since the scene root cannot lie below one of the
    // children.
    Transform* parentTransform = Engine::IsPresent(parent) ? &parent->GetTransform() : nullptr;
    for (Transform* child : children)
        child->SetParent(parentTransform, preserveWorldTransforms);
}

void SceneObjectExtensions::ReparentChildrenTo(SceneObject* instance, SceneObject* parent, bool preserveLocalTransforms)
{
    SetChildrenParentTo(instance, parent, !preserveLocalTransforms);
}

SceneObject& SceneObjectExtensions::CreateEmptyChild(SceneObject* instance, std::string childName)
{
    return SceneObject::Create(std::move(childName), &Required(instance).GetTransform());
}

void SceneObjectExtensions::CleanName(SceneObject* instance)
{
    std::string name = Required(instance).Name();
    // Each search resumes where the last match was cut out. "Box(Clone)(Clone)" matches at 3,
    // becomes "Box(Clone)", matches at 3 again and ends as "Box".
    for (auto found = name.find(CloneSuffix); found != std::string::npos; found = name.find(CloneSuffix, found))
        name.erase(found, CloneSuffix.size());
    // Required has already thrown for a missing instance, so using the pointer directly is valid
    // here.
    instance->SetName(std::move(name));
}

std::string SceneObjectExtensions::GetNodePath(const SceneObject* instance)
{
    if (!Engine::IsPresent(instance))
        return {};
    std::vector<const SceneObject*> chain;
    // Collects from the instance up to the root; the loop below reads the list backwards to put
    // the root first.
    for (const SceneObject* object = instance; object != nullptr; object = ParentOf(*object))
        chain.push_back(object);
    std::string path;
    for (auto object = chain.rbegin(); object != chain.rend(); ++object)
    {
        path += '/';
        path += (*object)->Name();
    }
    // Drops the leading separators, so "/Level/Door" becomes "Level/Door". If every name is empty,
    // the path is only slashes and the search returns npos; capping it at the size makes substr
    // return an empty string instead of throwing.
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

void SceneObjectExtensions::HideInHierachy(SceneObject* instance, bool hide)
{
    SceneObject& object = Required(instance);
    const auto flags = static_cast<std::int32_t>(object.GetHideFlags());
    const auto hidden = static_cast<std::int32_t>(HideFlags::HideInHierarchy);
    // Only the HideInHierarchy part changes and the other flags survive, which is why the enum
    // goes through its integer value.
    object.SetHideFlags(static_cast<HideFlags>(hide ? flags | hidden : flags & ~hidden));
    Refresh(object);
}

void SceneObjectExtensions::DontSaveAndHideInHierachy(SceneObject* instance, bool hide)
{
    SceneObject& object = Required(instance);
    // Replaces the whole set, so flags set earlier are lost, and hide = false still leaves the
    // object marked DontSave.
    object.SetHideFlags(hide ? HideFlags::HideAndDontSave : HideFlags::DontSave);
    Refresh(object);
}

void SceneObjectExtensions::RecursivelySetFideFlags(SceneObject* instance, HideFlags flags)
{
    // An explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<Transform*> pending{&Required(instance).GetTransform()};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        transform->GetSceneObject().SetHideFlags(flags);
        // Children are pushed last to first so that the first one is popped next. For children A
        // and B, the stack takes B then A, and A's whole subtree is handled before B.
        for (int i = transform->ChildCount() - 1; i >= 0; --i)
            pending.push_back(&transform->GetChild(i));
    }
}

void SceneObjectExtensions::ResetTransformation(SceneObject* instance)
{
    Transform& transform = Required(instance).GetTransform();
    // These values are relative to the parent, so a child lands on its parent's position, not on
    // the world origin.
    transform.SetLocalPosition(Engine::Vector3::Zero());
    transform.SetLocalRotation(Engine::Quaternion::Identity());
    transform.SetLocalScale(Engine::Vector3::One());
}

bool SceneObjectExtensions::HasRigidbodyAncestor(SceneObject* instance)
{
    for (const SceneObject* object = &Required(instance); object != nullptr; object = ParentOf(*object))
        if (object->GetComponent<Engine::Rigidbody>() != nullptr)
            return true;
    return false;
}

Engine::Bounds SceneObjectExtensions::GetBounds(SceneObject* root, bool includeInactive)
{
    SceneObject& start = Required(root);
    // The root's position always stays inside the box, even away from the renderers: a root at x =
    // 0 with one renderer spanning 5 to 6 gives 0 to 6. Without renderers the box keeps size zero.
    Engine::Bounds bounds{start.GetTransform().Position(), Engine::Vector3::Zero()};
    for (const Engine::Renderer* renderer : start.GetComponentsInChildren<Engine::Renderer>(includeInactive))
        bounds.Encapsulate(renderer->GetBounds());
    return bounds;
}

SceneObject* SceneObjectExtensions::FindDescendant(SceneObject* instance, std::string_view name)
{
    Transform* found = FindDescendant(&Required(instance).GetTransform(), name);
    return found ? &found->GetSceneObject() : nullptr;
}

Transform* SceneObjectExtensions::FindDescendant(Transform* instance, std::string_view name)
{
    std::deque<Transform*>& queue = ScratchQueue();
    // The queue outlives the call, so anything left by an interrupted search must go before this
    // one starts.
    queue.clear();
    queue.push_back(&Required(instance));
    while (!queue.empty())
    {
        Transform* current = queue.front();
        queue.pop_front();
        if (current->GetSceneObject().Name() == name)
        {
            // Siblings may still be waiting here; clearing avoids keeping pointers to transforms
            // that may be destroyed before the next search.
            queue.clear();
            return current;
        }
        // Adding children at the back finishes each level before the next, so a match directly
        // under the start wins over one nested below an earlier sibling.
        for (int i = 0; i < current->ChildCount(); ++i)
            queue.push_back(&current->GetChild(i));
    }
    return nullptr;
}

SceneObject* SceneObjectExtensions::FindDescendantWithPathOrName(SceneObject* go, std::string_view findStr)
{
    SceneObject& object = Required(go);
    // Without this test, the name search below would accept the first object whose name is empty.
    if (findStr.empty())
        return nullptr;
    if (Transform* atPath = object.GetTransform().Find(findStr))
        return &atPath->GetSceneObject();
    // The fallback compares the whole text with each name, the start object's included, so "a/b"
    // now matches only an object literally named "a/b".
    return FindDescendant(&object, findStr);
}

Component* SceneObjectExtensions::GetComponentInChildren(SceneObject* instance, const Engine::TypeInfo& type,
                                                         bool includeInactive)
{
    Component* found = nullptr;
    Required(instance).VisitDepthFirst(includeInactive,
                                       [&](const SceneObject& object)
                                       {
                                           // The callback does not end the walk after a match, so
                                           // this test keeps later objects from replacing the
                                           // first result.
                                           if (found == nullptr)
                                               found = object.GetComponent(type);
                                       });
    return found;
}

Component* SceneObjectExtensions::FindComponentInTemplate(const Engine::ObjectTemplate& object,
                                                          std::string_view typeName)
{
    // Null entries are skipped before their type is read.
    for (Component* prototype : object.Prototypes())
        if (prototype != nullptr && TypeNamed(*prototype, typeName))
            return prototype;
    return nullptr;
}

std::vector<Component*> SceneObjectExtensions::FindComponentsInTemplate(const Engine::ObjectTemplate& object,
                                                                        std::string_view typeName)
{
    std::vector<Component*> found;
    for (Component* prototype : object.Prototypes())
        if (prototype != nullptr && TypeNamed(*prototype, typeName))
            found.push_back(prototype);
    return found;
}

bool SceneObjectExtensions::CheckForUnhookedScript(const SceneObject* object)
{
    return HasMissingComponent(Required(object));
}

bool SceneObjectExtensions::RecurseAndCheckForUnhookedScript(const SceneObject* object)
{
    bool missing = false;
    // Passing true brings in inactive objects. Once one missing component is seen, the remaining
    // visits skip the lookup.
    Required(object).VisitDepthFirst(true, [&missing](const SceneObject& member)
                                     { missing = missing || HasMissingComponent(member); });
    return missing;
}

} // namespace Tarn::Core
