#pragma once
// PoolObject: carried by every instance a pool makes. It records the owning pool and manager and
// whether the instance is parked, relays its AutoRecycle's take-back requests to the pool, and gives
// instance code three hooks: OnInit (once, when the pool makes it), OnSpawn (each hand-out, after the
// instance is placed and active) and OnRecycle (each take-back, after it is parked and inactive).

#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

#include <functional>

namespace Engine
{
class SceneObject;
}

namespace Tarn::Pooling
{

class AutoRecycle;
class Pool;
class PoolManager;
struct PoolInstanceData;

class PoolObject : public Engine::Component
{
    TARN_OBJECT(PoolObject, Engine::Component, "Tarn.Pooling.PoolObject")

public:
    using AutoRecycleCallback = std::function<void(Engine::SceneObject*)>;

    /// Called by the pool once, right after the instance is made: records the owners, adds the
    /// callback to the take-back requests, parks the AutoRecycle clock, then OnInit().
    void Init(Pool* pool, PoolManager* manager, AutoRecycleCallback autoRecycleCallback);
    /// Called by the pool on each hand-out: restarts the AutoRecycle, then OnSpawn().
    void Spawn();
    /// Called by the pool on each take-back: disables the AutoRecycle (without Stop), then OnRecycle().
    void Recycle();

    bool IsInPool() const noexcept { return isInPool_; }
    Pooling::Pool* Pool() const noexcept;
    PoolManager* Manager() const noexcept;
    bool IsPoolSourced() const noexcept { return Pool() != nullptr && Manager() == nullptr; }
    bool IsManagerSourced() const noexcept { return Pool() != nullptr && Manager() != nullptr; }

protected:
    virtual void OnInit() {}
    virtual void OnSpawn() {}
    virtual void OnRecycle() {}

    void OnCreate() final;
    void OnDestroy() final;

private:
    friend class Pool;

    // The creation step; also run by Init for an instance whose object was made inactive.
    void Prepare();
    void RelayAutoRecycle();

    Engine::Event<Engine::SceneObject*> AutoRecycleHandler;
    Engine::Ref<AutoRecycle> _autoRecycle;
    Engine::Ref<Pooling::Pool> pool_;
    Engine::Ref<PoolManager> manager_;
    // The owning pool's record of this instance; the pool clears it when it forgets the record.
    PoolInstanceData* record_ = nullptr;
    bool isInPool_ = false;
    bool prepared_ = false;
};

} // namespace Tarn::Pooling
