#pragma once
// Component: a piece of behaviour on a scene object. The engine drives it through its lifecycle
// steps (see World for the order within a frame):
//   OnCreate      once, when the component first exists on an active object (inside AddComponent,
//                 instantiation or the first activation, before that call returns);
//   OnEnable      each time it becomes enabled and active in the hierarchy (right after OnCreate too);
//   OnFirstFrame  once, in the frame phase before its first OnUpdate;
//   OnUpdate      each frame while enabled and active, in execution order then creation order;
//   OnLateUpdate  each frame after routines, while enabled and active;
//   OnDisable     each time it stops being enabled and active (and before OnDestroy);
//   OnDestroy     once, when its destroy takes effect.
// Setting Enabled on a component of an inactive object only records the flag.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{

class SceneObject;
class Transform;
class Routine;
class RoutineHandle;

class Component : public Object
{
    TARN_OBJECT(Component, Object, "HostkitEngine.Component")

public:
    Component();
    ~Component() override;

    // A component's name is its scene object's name.
    const std::string& Name() const noexcept override;
    void SetName(std::string name) override;

    // Engine-backed: throw DestroyedObjectException once the component is destroyed. Inline: steps
    // reach their object and transform all the time.
    SceneObject& GetSceneObject() const
    {
        ThrowIfDestroyed();
        if (owner_ == nullptr) [[unlikely]]
            ThrowDetached();
        return *owner_;
    }
    Transform& GetTransform() const;

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its scene object active in the hierarchy, and its enabled step has run.
    bool IsActiveAndEnabled() const noexcept { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;

    // Frame routines owned by this component (see Routine.h). They stop when the scene object is
    // deactivated or destroyed, not when the component is only disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the named method (registered with TypeBuilder::Method) after `delaySeconds` of game time.
    void Invoke(std::string_view methodName, double delaySeconds);
    void InvokeRepeating(std::string_view methodName, double delaySeconds, double repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

    std::string ToString() const override;

    // Order key of the per-frame steps: execution order of the type, then creation order.
    std::uint64_t CreationSequence() const noexcept { return sequence_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    [[noreturn]] static void ThrowDetached();

    SceneObject* owner_ = nullptr;
    std::uint64_t sequence_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    // Set by the first StartRoutine: a component that never started one has none to stop.
    bool startedRoutine_ = false;
};

/// Adds `component` to `list`, which is kept in creation order, unless it is listed already (the
/// lists of live cameras and audio listeners, whose first entry wins).
template <class T> void ListInCreationOrder(std::vector<T*>& list, T& component)
{
    if (std::find(list.begin(), list.end(), &component) != list.end())
        return;
    const auto at =
        std::upper_bound(list.begin(), list.end(), &component,
                         [](const T* a, const T* b) { return a->CreationSequence() < b->CreationSequence(); });
    list.insert(at, &component);
}

} // namespace Engine
