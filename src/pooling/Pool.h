#pragma once
// Pool: owns every instance of one object template. Spawn hands out a parked instance (the last one
// parked first) or makes a new one; Recycle takes an out instance back instead of destroying it.
// Parked instances hang under the pool's own scene object, which sits far outside any scene, and are
// inactive when HideOnPush is set. Frame-loop thread only.
//
// An instance destroyed from outside leaves the pool as soon as its destroy takes effect (its
// PoolObject tells the pool), so it no longer counts towards the maximum; a record found damaged
// when it is next spawned, taken back or cleared is dropped with a warning.

#include "pooling/PoolObject.h"
#include "pooling/PoolSettings.h"

#include "platform/core/EventHook.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/SceneObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarn::Pooling
{

/// One instance a pool has made.
struct PoolInstanceData
{
    static constexpr std::string_view TypeFullName = "Tarn.Pooling.PoolInstanceData";

    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<PoolObject> pooledObj;
    Engine::Ref<Engine::SceneObject> sceneObject;
    Engine::Ref<Engine::ObjectTemplate> objectTemplate;

    /// False when the template, the instance, its transform or its PoolObject is gone or going; the
    /// first failure of each record logs one warning.
    bool IsLegal();

private:
    friend class Pool;
    bool _printedWarning = false;
    // Out instances form a list in hand-out order; the first is the one out longest.
    PoolInstanceData* previous_ = nullptr;
    PoolInstanceData* next_ = nullptr;
    bool spawned_ = false;
};

class Pool : public Engine::Component
{
    TARN_OBJECT(Pool, Engine::Component, "Tarn.Pooling.Pool")

public:
    /// A new scene object named `settings.Name` + "(Pool)" carrying a pool set up with `settings`.
    static Pool& Create(PoolSettings settings);
    /// Null when `objectTemplate` is null.
    static Pool* Create(std::string name, Engine::SceneObject* parent, Engine::ObjectTemplate* objectTemplate);

    /// Sets the pool up once; later calls do nothing. Raises NullReferenceException for settings
    /// without a template.
    void Init(PoolSettings settings);

    /// Listeners here receive the instances' take-back requests instead of the pool.
    Engine::Event<Engine::SceneObject*> AutoRecycleHandler;

    /// `position` and `rotation` are local to `parent` (a root object when null). Yields null only
    /// under NullAtMax at the maximum. Raises NullReferenceException before set-up.
    Engine::SceneObject* Spawn(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                               Engine::SceneObject* parent = nullptr);
    Engine::SceneObject* Spawn(bool& newInstance, bool& recycledInstance, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr);
    template <class T>
    T* Spawn(const Engine::Vector3& position, const Engine::Quaternion& rotation, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject* instance = Spawn(position, rotation, parent);
        return instance == nullptr ? nullptr : instance->GetComponent<T>();
    }
    template <class T> T* PeekAtTemplate() const
    {
        Engine::ObjectTemplate* source = Template();
        return source == nullptr ? nullptr : source->GetComponent<T>();
    }

    /// False for null and for anything that is not one of this pool's out instances.
    bool Recycle(Engine::SceneObject* instance);
    template <class T> bool Recycle(T* component)
    {
        return Engine::IsPresent(component) && Recycle(&component->GetSceneObject());
    }
    /// Takes every out instance back, in hand-out order.
    void RecycleAll();
    /// Takes everything back and destroys every instance; the pool stays set up, empty.
    void Clear();
    /// Clear, then destroys the pool's scene object.
    void Destroy();
    /// Never under FreeInstantiate; otherwise whether pooled plus spawned reach the maximum.
    bool IsMaxed() const;

    std::vector<Engine::SceneObject*> Pooled() const;
    std::vector<Engine::SceneObject*> Spawned() const;
    bool HideOnPush() const noexcept { return !settings_ || settings_->HideOnPush(); }
    bool DestroyOnLoad() const noexcept { return !settings_ || settings_->DestroyOnLoad(); }
    int InitialCount() const noexcept { return settings_ ? settings_->InitialSize() : 0; }
    int MaxCount() const noexcept { return settings_ ? settings_->MaxSize() : 0; }
    Pooling::GrowthMode GrowthMode() const noexcept
    {
        return settings_ ? settings_->GrowthMode() : Pooling::GrowthMode::FreeInstantiate;
    }
    bool IsManagerOwned() const noexcept { return settings_ && settings_->IsManagerOwned(); }
    PoolManager* Manager() const noexcept { return settings_ ? settings_->Manager.GetIfPresent() : nullptr; }
    std::string TemplateName() const;
    Engine::ObjectTemplate* Template() const noexcept;
    int CountPooled() const noexcept { return static_cast<int>(_itemPool.size()); }
    bool IsPooledEmpty() const noexcept { return _itemPool.empty(); }
    int CountSpawned() const noexcept { return countSpawned_; }
    bool IsSpawnedEmpty() const noexcept { return countSpawned_ == 0; }
    int CountInstances() const noexcept { return CountPooled() + CountSpawned(); }

    /// "{template name} - Pooled: {n}, Spawned: {m}".
    std::string ToString() const override;

protected:
    bool IsReady() const noexcept { return isReady_; }
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    friend class PoolObject;

    PoolInstanceData& CreateInstance(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void Place(PoolInstanceData& data, const Engine::Vector3& position, const Engine::Quaternion& rotation,
               Engine::SceneObject* parent);
    bool RecycleInternal(PoolInstanceData& data);
    void Park(PoolInstanceData& data);
    // True when the record is legal; otherwise warns, destroys what is left of it and forgets it.
    bool CheckAndDestroyIllegalData(PoolInstanceData& data);
    void Forget(PoolInstanceData& data);
    void Unlink(PoolInstanceData& data);
    void DetachAll();
    void OnAutoRecycle(Engine::SceneObject* instance);
    void ForgetDestroyedInstance(PoolInstanceData& data);

    Engine::Ref<Engine::ObjectTemplate> _template;
    std::optional<PoolSettings> settings_;
    std::vector<std::unique_ptr<PoolInstanceData>> records_;
    std::vector<PoolInstanceData*> _itemPool;
    std::vector<PoolInstanceData*> _tempList;
    PoolInstanceData* firstSpawned_ = nullptr;
    PoolInstanceData* lastSpawned_ = nullptr;
    int countSpawned_ = 0;
    bool isReady_ = false;
};

} // namespace Tarn::Pooling
