#pragma once
// PoolExtensions: template-first and instance-first forms of the manager's calls. Recycle and the two
// state questions without a manager find the owner through the instance's PoolObject.

#include "pooling/PoolManager.h"

#include <string>
#include <vector>

namespace Tarn::Pooling
{

class PoolExtensions
{
public:
    static void CreatePool(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static Engine::SceneObject* Spawn(Engine::ObjectTemplate* objectTemplate, PoolManager& manager,
                                      Engine::SceneObject* parent, const Engine::Vector3& position,
                                      const Engine::Quaternion& rotation);
    static bool Recycle(Engine::SceneObject* instance, PoolManager& manager);
    static void RecycleAll(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static void DestroyPool(Engine::ObjectTemplate* objectTemplate, PoolManager& manager, bool forceDestroy);
    static void ClearAll(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static bool IsInstancePooled(Engine::SceneObject* instance, PoolManager& manager);
    static bool IsInstanceSpawned(Engine::SceneObject* instance, PoolManager& manager);
    static bool IsTemplatePooled(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static int CountPooled(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static int CountSpawned(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static std::vector<Engine::SceneObject*> GetPooled(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);
    static std::vector<Engine::SceneObject*> GetSpawned(Engine::ObjectTemplate* objectTemplate, PoolManager& manager);

    /// False for null; otherwise the owning manager's (or stand-alone pool's) Recycle.
    static bool Recycle(Engine::SceneObject* instance);
    /// Whether the instance has a PoolObject that is parked / out.
    static bool IsInstancePooled(Engine::SceneObject* instance);
    static bool IsInstanceSpawned(Engine::SceneObject* instance);
};

} // namespace Tarn::Pooling
