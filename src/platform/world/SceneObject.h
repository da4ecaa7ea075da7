#pragma once
// SceneObject: a named node of a scene's hierarchy. It always carries a Transform (its first
// component), owns its other components in order and owns its children. It is active in the
// hierarchy when it and every ancestor are active; activation changes run the enabled and disabled
// steps of the components below, depth-first, own object first.

#include "platform/core/Object.h"
#include "platform/world/Component.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{

class Scene;
class Transform;

// A component class with its own TARN_OBJECT (its GetType is declared by the class itself, not
// inherited), so that T::StaticType() names exactly T.
template <class T>
concept RegisteredComponentType = std::is_base_of_v<Component, T> && requires
{
    T::StaticType();
} && std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;

class SceneObject : public Object
{
    TARN_OBJECT(SceneObject, Object, "HostkitEngine.SceneObject")

public:
    // Use Create: a scene object always belongs to a scene of the current world.
    explicit SceneObject(std::string name = "New Object");
    ~SceneObject() override;

    // A new active object at the root of `scene` (the world's active scene when null), or under
    // `parent` when one is given.
    static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr, Scene* scene = nullptr);

    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool ActiveSelf() const noexcept { return activeSelf_; }
    bool ActiveInHierarchy() const noexcept;
    void SetActive(bool active);

    /// The layer, 0 to 31 (persisted `layer`, default 0): a camera draws the objects whose layer its
    /// culling mask holds. Raises ArgumentOutOfRangeException outside 0 to 31.
    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer);
    static constexpr int LayerCount = 32;

    // Adds a component; on an active object its created and enabled steps run before this returns.
    template <class T> T& AddComponent() { return static_cast<T&>(AddComponent(std::unique_ptr<Component>(new T()))); }
    Component& AddComponent(const TypeInfo& type);
    Component& AddComponent(std::unique_ptr<Component> component);

    // Lookups match the type, its subclasses and, for interfaces, the components implementing it;
    // in component order.
    template <class T> T* GetComponent() const
    {
        ThrowIfDestroyed();
        for (const auto& component : components_)
            if (!component->IsDestroyed())
                if (auto* match = ComponentAs<T>(*component))
                    return match;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        AppendComponents(result);
        return result;
    }
    // The same into `result` (cleared first), so a caller that keeps the vector allocates nothing.
    template <class T> void GetComponents(std::vector<T*>& result) const
    {
        result.clear();
        AppendComponents(result);
    }
    // Own object first, then each child in order, depth-first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        VisitDepthFirst(includeInactive, [&result](const SceneObject& object) { object.AppendComponents(result); });
        return result;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitDepthFirst(includeInactive,
                        [&found](const SceneObject& object)
                        {
                            if (found == nullptr)
                                found = object.GetComponent<T>();
                        });
        return found;
    }
    Component* GetComponent(const TypeInfo& type) const;

    const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return components_; }
    /// The children in order (Transform::GetChild reaches them one at a time).
    const std::vector<std::unique_ptr<SceneObject>>& Children() const noexcept { return children_; }

    // Visits this object and its descendants, depth-first, own object first; inactive subtrees are
    // skipped unless asked for.
    template <class Visitor> void VisitDepthFirst(bool includeInactive, Visitor&& visit) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        visit(*this);
        for (const auto& child : children_)
            child->VisitDepthFirst(includeInactive, visit);
    }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    template <class T> void AppendComponents(std::vector<T*>& result) const
    {
        ThrowIfDestroyed();
        for (const auto& component : components_)
            if (!component->IsDestroyed())
                if (auto* match = ComponentAs<T>(*component))
                    result.push_back(match);
    }

    // The component as a T, or null. A registered type is answered by the type registry, whose
    // chains follow the classes' own bases (an exact type needs one comparison); interfaces and
    // other types by dynamic_cast.
    template <class T> static T* ComponentAs(Component& component)
    {
        if constexpr (RegisteredComponentType<T>)
        {
            const TypeInfo& type = component.GetType();
            if (&type == &T::StaticType() || T::StaticType().IsAssignableFrom(type))
                return static_cast<T*>(&component);
            return nullptr;
        }
        else
            return dynamic_cast<T*>(&component);
    }

    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
};

template <class T> T* Component::GetComponent() const
{
    return GetSceneObject().GetComponent<T>();
}

template <class T> std::vector<T*> Component::GetComponents() const
{
    return GetSceneObject().GetComponents<T>();
}

} // namespace Engine
