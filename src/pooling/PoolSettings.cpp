/*
 * Gathers what a pool is made from, choosing the init data by precedence: the caller's, then the
 * template's own, then the defaults.
 */
#include "pooling/PoolSettings.h"

#include "pooling/PoolInitializer.h"
#include "pooling/PoolManager.h"

#include "platform/world/SceneObject.h"

namespace Tarn::Pooling
{

PoolSettings::PoolSettings(std::string name, Engine::SceneObject* parent, Engine::ObjectTemplate* objectTemplate,
                           const PoolInitData* initData, PoolManager* manager, Callback autoRecycleCallback)
{
    // Checked first because the search for a PoolInitializer below goes through the template.
    if (objectTemplate == nullptr)
        throw Engine::NullReferenceException("Attempting to create a PoolSettings with a null prefab.");
    Name = std::move(name);
    Parent = parent;
    Template = objectTemplate;
    Manager = manager;
    AutoRecycleCallback = std::move(autoRecycleCallback);
    // Given or authored data is taken as it stands, without validation.
    if (initData == nullptr)
        if (const auto* initializer = objectTemplate->GetComponent<PoolInitializer>())
            initData = &initializer->initData;
    // A copy, so later changes to the source data don't reach settings already made.
    if (initData != nullptr)
        initData_ = *initData;
}

} // namespace Tarn::Pooling
