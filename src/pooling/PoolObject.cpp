/*
 * Tracks one pooled instance through its life: Init ties it to its pool and manager, then Spawn
 * and Recycle mark it as out or parked and switch its AutoRecycle before their hook runs. An
 * AutoRecycle's request travels through this object's own event to the callback given to Init, so
 * the request reaches the pool without this code calling it.
 */
#include "pooling/PoolObject.h"

#include "pooling/AutoRecycle.h"
#include "pooling/Pool.h"
#include "pooling/PoolManager.h"

#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolObject) {}

Pooling::Pool* PoolObject::Pool() const noexcept
{
    return pool_.GetIfPresent();
}

PoolManager* PoolObject::Manager() const noexcept
{
    return manager_.GetIfPresent();
}

void PoolObject::OnCreate()
{
    Prepare();
}

void PoolObject::Prepare()
{
    // OnCreate and Init both come here, in either order; a second pass would add a second listener
    // and relay each request twice.
    if (prepared_)
        return;
    prepared_ = true;
    _autoRecycle = GetComponent<AutoRecycle>();
    if (_autoRecycle)
        _autoRecycle->AutoRecycleHandler.AddListener(
            [self = Engine::Ref<PoolObject>(this)](AutoRecycle*)
            {
                // The listener may outlive this object, so it checks the reference before
                // relaying.
                if (self)
                    self->RelayAutoRecycle();
            });
}

void PoolObject::Init(Pooling::Pool* pool, PoolManager* manager, AutoRecycleCallback autoRecycleCallback)
{
    Prepare();
    pool_ = pool;
    manager_ = manager;
    if (autoRecycleCallback)
        AutoRecycleHandler.AddListener(std::move(autoRecycleCallback));
    if (_autoRecycle)
        _autoRecycle->SetEnabled(false);
    OnInit();
}

void PoolObject::Spawn()
{
    isInPool_ = false;
    if (_autoRecycle)
    {
        _autoRecycle->SetEnabled(true);
        _autoRecycle->Play();
    }
    OnSpawn();
}

void PoolObject::Recycle()
{
    isInPool_ = true;
    if (_autoRecycle)
        _autoRecycle->SetEnabled(false);
    OnRecycle();
}

void PoolObject::RelayAutoRecycle()
{
    if (AutoRecycleHandler.HasListeners())
        AutoRecycleHandler.Invoke(&GetSceneObject());
}

void PoolObject::OnDestroy()
{
    // An instance destroyed from outside leaves its pool at once, so it stops counting towards the
    // pool's maximum and is never handed out again.
    if (record_ != nullptr)
        if (Pooling::Pool* owner = pool_.GetIfPresent(); owner != nullptr && !owner->IsBeingDestroyed())
            owner->ForgetDestroyedInstance(*record_);
    record_ = nullptr;
}

} // namespace Tarn::Pooling
