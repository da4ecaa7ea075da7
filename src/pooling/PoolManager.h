#pragma once
// PoolManager: one pool per object template, made on first use, and a global switch (Mode) that can
// turn pooling into plain cloning or into spawning nothing. Pools it makes hang under its scene
// object, and their instances' take-back requests come back to Recycle. Frame-loop thread only.
//
// While enabled it listens to the world's scene loads: a load that replaces the loaded scenes
// destroys the pools whose DestroyOnLoad is set; an additive load leaves every pool and out instance
// alone.

#include "pooling/Pool.h"
#include "pooling/PoolManagerSettings.h"
#include "pooling/PoolSettings.h"

#include "platform/world/Component.h"
#include "platform/world/Routine.h"

#include <string>
#include <utility>
#include <vector>

namespace Tarn::Pooling
{

class PoolManager : public Engine::Component
{
    TARN_OBJECT(PoolManager, Engine::Component, "Tarn.Pooling.PoolManager")

public:
    /// A new scene object named `name` + "(PoolManager)" under `parent`, set up with `settings`.
    static PoolManager& Create(std::string name, Engine::SceneObject* parent, PoolManagerSettings* settings);

    /// Sets up the settings' pools (once per settings object) and takes their mode; null does nothing.
    void Init(PoolManagerSettings* settings);

    PoolingMode Mode() const noexcept { return _mode; }
    void SetMode(PoolingMode mode) noexcept { _mode = mode; }

    void CreatePool(Engine::ObjectTemplate* objectTemplate);
    /// Only under Normal, and only for a template without a pool.
    void CreatePool(PoolSettings settings);

    /// `position` and `rotation` are local to `parent`. Null for a null template, under AlwaysNull,
    /// and when the pool is at its maximum under NullAtMax.
    Engine::SceneObject* Spawn(Engine::ObjectTemplate* objectTemplate, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr);
    template <class T>
    T* Spawn(Engine::ObjectTemplate* objectTemplate, const Engine::Vector3& position,
             const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject* instance = Spawn(objectTemplate, position, rotation, parent);
        return instance == nullptr ? nullptr : instance->GetComponent<T>();
    }

    /// An instance of one of this manager's pools goes back to it; an object no pool made (or, outside
    /// Normal mode, one whose pool is gone) is destroyed and counts as recycled. Anything else warns
    /// "Failed to recycle instance: {0}" and returns false.
    bool Recycle(Engine::SceneObject* instance);
    template <class T> bool Recycle(T* component)
    {
        return Engine::IsPresent(component) && !IsDestroyPending() && Recycle(&component->GetSceneObject());
    }
    /// Recycles the component's scene object after `delay` seconds of game time; stops with the manager.
    template <class T> void RecycleDelayed(T* component, float delay)
    {
        if (Engine::IsPresent(component) && !IsDestroyPending())
            StartRoutine(RecycleAfter(Engine::Ref<Engine::SceneObject>(&component->GetSceneObject()), delay));
    }

    void RecycleAll(Engine::ObjectTemplate* objectTemplate);
    void RecycleAll();
    void ClearAll(Engine::ObjectTemplate* objectTemplate);
    void ClearAll();
    /// A pool whose DestroyOnLoad is false survives unless forced.
    void DestroyPool(Engine::ObjectTemplate* objectTemplate, bool forceDestroy);
    void DestroyAllPools(bool forceDestroy);
    /// Destroys every pool, then the manager's scene object.
    void Destroy();

    /// Called for each scene load while enabled; `replacing` is false for an additive load.
    void OnSceneLoaded(bool replacing);

    bool IsInstancePooled(Engine::SceneObject* instance) const;
    bool IsInstanceSpawned(Engine::SceneObject* instance) const;
    bool IsTemplatePooled(Engine::ObjectTemplate* objectTemplate) const { return PoolOf(objectTemplate) != nullptr; }
    int CountPooled(Engine::ObjectTemplate* objectTemplate) const;
    int CountSpawned(Engine::ObjectTemplate* objectTemplate) const;
    bool IsPooledEmpty(Engine::ObjectTemplate* objectTemplate) const { return CountPooled(objectTemplate) == 0; }
    bool IsSpawnedEmpty(Engine::ObjectTemplate* objectTemplate) const { return CountSpawned(objectTemplate) == 0; }
    int CountAllPooled() const;
    int CountAllSpawned() const;
    /// Empty when the template has no pool.
    std::vector<Engine::SceneObject*> GetPooled(Engine::ObjectTemplate* objectTemplate) const;
    std::vector<Engine::SceneObject*> GetSpawned(Engine::ObjectTemplate* objectTemplate) const;
    std::vector<std::string> GetPoolNames() const;
    std::vector<Engine::ObjectTemplate*> GetPoolTemplates() const;
    /// The template's pool, or null.
    Pool* PoolOf(Engine::ObjectTemplate* objectTemplate) const;

    /// "Empty", or a line break before each pool's text, in creation order.
    std::string ToString() const override;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    using PoolEntry = std::pair<Engine::Ref<Engine::ObjectTemplate>, Engine::Ref<Pool>>;

    Engine::Routine RecycleAfter(Engine::Ref<Engine::SceneObject> instance, float delay);
    bool InstanceState(Engine::SceneObject* instance, bool inPool) const;

    Engine::Ref<PoolManagerSettings> _settings;
    Engine::Ref<PoolManagerSettings> _currentSettings;
    // In creation order; a handful of templates, so a linear search beats hashing.
    std::vector<PoolEntry> _pools;
    PoolingMode _mode = PoolingMode::Normal;
    Engine::ListenerToken sceneLoadedListener_;
};

} // namespace Tarn::Pooling
