/*
 * Calls that name a manager go straight to it, so its own handling of null, pooling mode and
 * unknown templates applies. Those without one read the PoolObject on the instance to find its
 * owner or state. Nothing is stored here.
 */
#include "pooling/PoolExtensions.h"

namespace Tarn::Pooling
{

namespace
{
// Covers both an instance that is not present and one without a PoolObject, so callers need a
// single null check.
const PoolObject* PooledOf(Engine::SceneObject* instance)
{
    return Engine::IsPresent(instance) ? instance->GetComponent<PoolObject>() : nullptr;
}
} // namespace

void PoolExtensions::CreatePool(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    manager.CreatePool(objectTemplate);
}

// The parent comes before position and rotation here but last in the manager's Spawn, so the
// arguments change order on the way.
Engine::SceneObject* PoolExtensions::Spawn(Engine::ObjectTemplate* objectTemplate, PoolManager& manager,
                                           Engine::SceneObject* parent, const Engine::Vector3& position,
                                           const Engine::Quaternion& rotation)
{
    return manager.Spawn(objectTemplate, position, rotation, parent);
}

// Unlike the form without a manager, this can destroy the instance: the manager destroys one that
// has no PoolObject and returns true.
bool PoolExtensions::Recycle(Engine::SceneObject* instance, PoolManager& manager)
{
    return manager.Recycle(instance);
}

void PoolExtensions::RecycleAll(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    manager.RecycleAll(objectTemplate);
}

// With forceDestroy false, a pool set to outlive scene loads is kept.
void PoolExtensions::DestroyPool(Engine::ObjectTemplate* objectTemplate, PoolManager& manager, bool forceDestroy)
{
    manager.DestroyPool(objectTemplate, forceDestroy);
}

void PoolExtensions::ClearAll(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    manager.ClearAll(objectTemplate);
}

// True only for this manager's own instances, whereas the form without a manager accepts any
// owner.
bool PoolExtensions::IsInstancePooled(Engine::SceneObject* instance, PoolManager& manager)
{
    return manager.IsInstancePooled(instance);
}

bool PoolExtensions::IsInstanceSpawned(Engine::SceneObject* instance, PoolManager& manager)
{
    return manager.IsInstanceSpawned(instance);
}

bool PoolExtensions::IsTemplatePooled(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    return manager.IsTemplatePooled(objectTemplate);
}

int PoolExtensions::CountPooled(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    return manager.CountPooled(objectTemplate);
}

int PoolExtensions::CountSpawned(Engine::ObjectTemplate* objectTemplate, PoolManager& manager)
{
    return manager.CountSpawned(objectTemplate);
}

std::vector<Engine::SceneObject*> PoolExtensions::GetPooled(Engine::ObjectTemplate* objectTemplate,
                                                            PoolManager& manager)
{
    return manager.GetPooled(objectTemplate);
}

std::vector<Engine::SceneObject*> PoolExtensions::GetSpawned(Engine::ObjectTemplate* objectTemplate,
                                                             PoolManager& manager)
{
    return manager.GetSpawned(objectTemplate);
}

bool PoolExtensions::Recycle(Engine::SceneObject* instance)
{
    const PoolObject* pooled = PooledOf(instance);
    if (pooled == nullptr)
        return false;
    // An instance from a manager's pool goes through that manager, which hands it to the pool; one
    // from a stand-alone pool goes to the pool directly.
    if (pooled->IsManagerSourced())
        return pooled->Manager()->Recycle(instance);
    if (pooled->IsPoolSourced())
        return pooled->Pool()->Recycle(instance);
    // A PoolObject with neither kind of owner leaves the instance untouched.
    return false;
}

bool PoolExtensions::IsInstancePooled(Engine::SceneObject* instance)
{
    const PoolObject* pooled = PooledOf(instance);
    return pooled != nullptr && pooled->IsInPool();
}

// Not the opposite of IsInstancePooled: both are false when the instance has no PoolObject.
bool PoolExtensions::IsInstanceSpawned(Engine::SceneObject* instance)
{
    const PoolObject* pooled = PooledOf(instance);
    return pooled != nullptr && !pooled->IsInPool();
}

} // namespace Tarn::Pooling
