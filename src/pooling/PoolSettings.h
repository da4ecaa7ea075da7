#pragma once
// PoolSettings: what a pool is made from and how it behaves; the pool keeps the object it was set
// up with.

#include "pooling/PoolInitData.h"

#include "platform/core/Object.h"
#include "platform/world/ObjectTemplate.h"

#include <functional>
#include <string>

namespace Engine
{
class SceneObject;
}

namespace Tarn::Pooling
{

class PoolManager;

class PoolSettings
{
public:
    using Callback = std::function<void(Engine::SceneObject*)>;

    /// Raises NullReferenceException "Attempting to create a PoolSettings with a null prefab." when
    /// `objectTemplate` is null. `initData` is copied as it stands; without it the template's PoolInitializer gives it,
    /// else the defaults.
    PoolSettings(std::string name, Engine::SceneObject* parent, Engine::ObjectTemplate* objectTemplate,
                 const PoolInitData* initData = nullptr, PoolManager* manager = nullptr,
                 Callback autoRecycleCallback = {});

    std::string Name;
    Engine::Ref<Engine::SceneObject> Parent;
    Engine::Ref<Engine::ObjectTemplate> Template;
    Engine::Ref<PoolManager> Manager;
    Callback AutoRecycleCallback;

    const PoolInitData& InitData() const noexcept { return initData_; }
    bool IsManagerOwned() const noexcept { return Manager.IsPresent(); }
    bool DestroyOnLoad() const noexcept { return initData_.destroyOnLoad; }
    int InitialSize() const noexcept { return initData_.initialSize; }
    bool HideOnPush() const noexcept { return initData_.hideOnPush; }
    Pooling::GrowthMode GrowthMode() const noexcept { return initData_.growthMode; }
    int MaxSize() const noexcept { return initData_.maxSize; }

private:
    PoolInitData initData_;
};

} // namespace Tarn::Pooling
