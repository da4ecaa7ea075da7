/*
 * Maps object templates to pools and routes spawn and take-back calls to them. Init adopts a
 * settings object, takes its mode and builds the listed pools, and Spawn adds further ones on
 * demand in Normal mode. Under AlwaysNull and AlwaysInstantiate, Spawn gives null or a plain clone
 * instead. Take-back finds the pool through the instance's PoolObject, and requests raised by the
 * instances themselves arrive at the same Recycle. While enabled, the manager also listens for
 * scene loads and drops the pools that should not outlive one.
 */
#include "pooling/PoolManager.h"

#include "core/NotifyManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <algorithm>

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolManager)
{
    type.Field("_settings", &PoolManager::_settings);
}

PoolManager& PoolManager::Create(std::string name, Engine::SceneObject* parent, PoolManagerSettings* settings)
{
    Engine::SceneObject& object = Engine::SceneObject::Create(name + "(PoolManager)");
    auto& manager = object.AddComponent<PoolManager>();
    // The parent is set before Init because Init moves only a manager without a parent to the
    // persistent scene.
    object.GetTransform().SetParent(parent == nullptr ? nullptr : &parent->GetTransform(), false);
    // Stored so that the Init call on the first frame gets the same settings and stops before
    // rebuilding the pools made here.
    manager._settings = settings;
    manager.Init(settings);
    return manager;
}

void PoolManager::OnFirstFrame()
{
    Init(_settings.GetIfPresent());
}

void PoolManager::Init(PoolManagerSettings* settings)
{
    // Without settings nothing changes: the mode and the existing pools stay as they are.
    if (settings == nullptr)
        return;
    Engine::SceneObject& self = GetSceneObject();
    if (!settings->destroyOnLoad && self.GetTransform().Parent() == nullptr)
        Engine::World::Current().MoveToPersistentScene(self);
    // Taken over before the same-settings check, so a mode changed in the same settings object
    // takes effect on the next Init without rebuilding any pool.
    _mode = settings->poolingMode;
    if (_currentSettings.GetIfPresent() == settings)
        return;
    // Forced, so pools that outlive scene loads go too. It must come before the loop, since
    // CreatePool skips a template that still has a pool.
    DestroyAllPools(true);
    _currentSettings = settings;
    // A template listed twice gets one pool, because the second CreatePool call finds the first.
    // Outside Normal mode the loop creates none.
    for (const auto& objectTemplate : settings->templates)
    {
        if (objectTemplate)
            CreatePool(objectTemplate.Get());
        else
            Core::LoggerOf<PoolManager>().Warning(
                _settings.GetIfPresent(),
                "Please remove the null effect reference from the pool initialization scriptable object.");
    }
}

// Uses settings named after the template and places the pool under the manager's own object.
void PoolManager::CreatePool(Engine::ObjectTemplate* objectTemplate)
{
    if (objectTemplate == nullptr || _mode != PoolingMode::Normal || PoolOf(objectTemplate) != nullptr)
        return;
    CreatePool(PoolSettings(objectTemplate->Name(), &GetSceneObject(), objectTemplate));
}

void PoolManager::CreatePool(PoolSettings settings)
{
    if (_mode != PoolingMode::Normal || !settings.Template || PoolOf(settings.Template.Get()) != nullptr)
        return;
    settings.Manager = this;
    // The callback holds a reference it can test instead of a bare this, so a request that arrives
    // after the manager is gone does nothing.
    settings.AutoRecycleCallback = [manager = Engine::Ref<PoolManager>(this)](Engine::SceneObject* instance)
    {
        if (manager)
            manager->Recycle(instance);
    };
    // Copied first because the settings are moved into the pool on the next line.
    Engine::Ref<Engine::ObjectTemplate> key = settings.Template;
    Pool& pool = Pool::Create(std::move(settings));
    _pools.emplace_back(std::move(key), Engine::Ref<Pool>(&pool));
}

// Templates are compared by address, not by name, so two templates with equal names have separate
// pools. The search is linear in the number of pools.
Pool* PoolManager::PoolOf(Engine::ObjectTemplate* objectTemplate) const
{
    if (objectTemplate == nullptr)
        return nullptr;
    for (const auto& [key, pool] : _pools)
        if (key.Get() == objectTemplate)
            return pool.GetIfPresent();
    return nullptr;
}

Engine::SceneObject* PoolManager::Spawn(Engine::ObjectTemplate* objectTemplate, const Engine::Vector3& position,
                                        const Engine::Quaternion& rotation, Engine::SceneObject* parent)
{
    if (objectTemplate == nullptr || _mode == PoolingMode::AlwaysNull)
        return nullptr;
    if (_mode == PoolingMode::AlwaysInstantiate)
    {
        Engine::SceneObject& clone = Engine::Instantiate(*objectTemplate);
        Engine::Transform& transform = clone.GetTransform();
        // Position and rotation are local to the parent, as in Pool::Spawn, so callers get the
        // same placement in either mode. A null parent leaves the clone a root object.
        transform.SetParent(parent == nullptr ? nullptr : &parent->GetTransform(), false);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return &clone;
    }
    // The first spawn of a template creates its pool; later ones return from this call at once.
    // The result can still be null when the pool is at its maximum under NullAtMax.
    CreatePool(objectTemplate);
    Pool* pool = PoolOf(objectTemplate);
    return pool == nullptr ? nullptr : pool->Spawn(position, rotation, parent);
}

bool PoolManager::Recycle(Engine::SceneObject* instance)
{
    if (!Engine::IsPresent(instance))
        return false;
    // An instance made by one of this manager's pools goes back to that pool in any mode, so those
    // spawned before a mode change still return properly.
    const auto* pooled = instance->GetComponent<PoolObject>();
    if (pooled != nullptr && pooled->IsManagerSourced() && pooled->Manager() == this)
        return pooled->Pool()->Recycle(instance);
    // An object without a PoolObject is destroyed in every mode, Normal included, and counts as
    // recycled. One whose PoolObject has no owner is destroyed only outside Normal mode. What
    // belongs to another manager or to a stand-alone pool is left alone, with a warning and false.
    if (pooled == nullptr || (!pooled->IsPoolSourced() && !pooled->IsManagerSourced() && _mode != PoolingMode::Normal))
    {
        Engine::Destroy(*instance);
        return true;
    }
    Core::LoggerOf<PoolManager>().Warning(instance, "Failed to recycle instance: {0}", instance->Name());
    return false;
}

// The reference is taken by value so that the coroutine holds it across the wait. An instance
// destroyed in the meantime is skipped.
Engine::Routine PoolManager::RecycleAfter(Engine::Ref<Engine::SceneObject> instance, float delay)
{
    co_await Engine::Seconds(delay);
    if (instance)
        Recycle(instance.Get());
}

void PoolManager::RecycleAll(Engine::ObjectTemplate* objectTemplate)
{
    if (Pool* pool = PoolOf(objectTemplate))
        pool->RecycleAll();
}

void PoolManager::RecycleAll()
{
    // Walks a copy of the list, so a pool added or removed while instances are being taken back
    // cannot invalidate the loop.
    for (const auto& entry : std::vector<PoolEntry>(_pools))
        if (Pool* pool = entry.second.GetIfPresent())
            pool->RecycleAll();
}

// The instances are destroyed, but the pool and its entry stay, so the next Spawn reuses it.
void PoolManager::ClearAll(Engine::ObjectTemplate* objectTemplate)
{
    if (Pool* pool = PoolOf(objectTemplate))
        pool->Clear();
}

void PoolManager::ClearAll()
{
    // Iterates over a copy for the same reason as RecycleAll.
    for (const auto& entry : std::vector<PoolEntry>(_pools))
        if (Pool* pool = entry.second.GetIfPresent())
            pool->Clear();
}

void PoolManager::DestroyPool(Engine::ObjectTemplate* objectTemplate, bool forceDestroy)
{
    if (objectTemplate == nullptr)
        return;
    auto entry = std::find_if(_pools.begin(), _pools.end(),
                              [objectTemplate](const PoolEntry& e) { return e.first.Get() == objectTemplate; });
    if (entry == _pools.end())
        return;
    Pool* pool = entry->second.GetIfPresent();
    // Without force, a pool that should outlive scene loads keeps its entry and its instances.
    if (pool != nullptr && !pool->DestroyOnLoad() && !forceDestroy)
        return;
    // The entry goes before the pool is destroyed, so a lookup made during the destruction no
    // longer finds it. The pool pointer was read earlier because erasing invalidates the iterator.
    _pools.erase(entry);
    if (pool != nullptr)
        pool->Destroy();
}

void PoolManager::DestroyAllPools(bool forceDestroy)
{
    // The templates are collected first because DestroyPool erases from the list being walked.
    std::vector<Engine::ObjectTemplate*> templates;
    for (const auto& entry : _pools)
        templates.push_back(entry.first.Get());
    for (Engine::ObjectTemplate* objectTemplate : templates)
        DestroyPool(objectTemplate, forceDestroy);
}

void PoolManager::Destroy()
{
    DestroyAllPools(true);
    Engine::Destroy(GetSceneObject());
}

// The listener exists only between OnEnable and OnDisable, so a disabled manager keeps its pools
// through scene loads.
void PoolManager::OnEnable()
{
    sceneLoadedListener_ = Engine::World::Current().SceneLoaded.AddListener([this](Engine::Scene&, bool replacing)
                                                                            { OnSceneLoaded(replacing); });
}

void PoolManager::OnDisable()
{
    // The exchange empties the stored handle as it is removed, so no stale handle remains until
    // the next OnEnable.
    Engine::World::Current().SceneLoaded.RemoveListener(std::exchange(sceneLoadedListener_, {}));
}

// A scene loaded alongside the current ones leaves every pool alone; a replacing load drops those
// whose DestroyOnLoad is true.
void PoolManager::OnSceneLoaded(bool replacing)
{
    if (replacing)
        DestroyAllPools(false);
}

// Ownership is checked along with the state, so both questions below are false for another
// manager's instance and for one without a PoolObject.
bool PoolManager::InstanceState(Engine::SceneObject* instance, bool inPool) const
{
    if (!Engine::IsPresent(instance))
        return false;
    const auto* pooled = instance->GetComponent<PoolObject>();
    return pooled != nullptr && pooled->IsInPool() == inPool && pooled->IsManagerSourced() && pooled->Manager() == this;
}

bool PoolManager::IsInstancePooled(Engine::SceneObject* instance) const
{
    return InstanceState(instance, true);
}

bool PoolManager::IsInstanceSpawned(Engine::SceneObject* instance) const
{
    return InstanceState(instance, false);
}

// A template without a pool counts as 0, the same as one whose pool is empty.
int PoolManager::CountPooled(Engine::ObjectTemplate* objectTemplate) const
{
    const Pool* pool = PoolOf(objectTemplate);
    return pool == nullptr ? 0 : pool->CountPooled();
}

int PoolManager::CountSpawned(Engine::ObjectTemplate* objectTemplate) const
{
    const Pool* pool = PoolOf(objectTemplate);
    return pool == nullptr ? 0 : pool->CountSpawned();
}

int PoolManager::CountAllPooled() const
{
    int count = 0;
    // Entries whose pool is no longer present add nothing to the total.
    for (const auto& entry : _pools)
        if (const Pool* pool = entry.second.GetIfPresent())
            count += pool->CountPooled();
    return count;
}

int PoolManager::CountAllSpawned() const
{
    int count = 0;
    for (const auto& entry : _pools)
        if (const Pool* pool = entry.second.GetIfPresent())
            count += pool->CountSpawned();
    return count;
}

std::vector<Engine::SceneObject*> PoolManager::GetPooled(Engine::ObjectTemplate* objectTemplate) const
{
    const Pool* pool = PoolOf(objectTemplate);
    return pool == nullptr ? std::vector<Engine::SceneObject*>() : pool->Pooled();
}

std::vector<Engine::SceneObject*> PoolManager::GetSpawned(Engine::ObjectTemplate* objectTemplate) const
{
    const Pool* pool = PoolOf(objectTemplate);
    return pool == nullptr ? std::vector<Engine::SceneObject*>() : pool->Spawned();
}

std::vector<std::string> PoolManager::GetPoolNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : _pools)
        if (const Pool* pool = entry.second.GetIfPresent())
            names.push_back(pool->TemplateName());
    return names;
}

// Walks and skips entries just as GetPoolNames does, so equal indexes in the two lists mean the
// same pool as long as the pools have not changed in between.
std::vector<Engine::ObjectTemplate*> PoolManager::GetPoolTemplates() const
{
    std::vector<Engine::ObjectTemplate*> templates;
    for (const auto& entry : _pools)
        if (const Pool* pool = entry.second.GetIfPresent())
            templates.push_back(pool->Template());
    return templates;
}

std::string PoolManager::ToString() const
{
    if (_pools.empty())
        return "Empty";
    std::string text;
    // Each pool's line starts with a line break, so the text opens with one: a single pool gives a
    // break followed by "Rock - Pooled: 3, Spawned: 2".
    for (const auto& entry : _pools)
        if (const Pool* pool = entry.second.GetIfPresent())
            text += "\n" + pool->ToString();
    return text;
}

} // namespace Tarn::Pooling
