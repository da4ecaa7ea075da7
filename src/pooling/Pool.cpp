/*
 * Hands out instances of one template and takes them back for reuse. Each instance has a record
 * owned by records_; the record is either parked in _itemPool, used as a stack, or linked into the
 * list of spawned ones, oldest first. Init must run before Spawn, through Create or, for a pool
 * whose template arrived as a field, on the first frame. Spawn pops a parked record or makes a new
 * one and passes it to Place, while Recycle sends it back through Park. Records that fail IsLegal
 * on the way are dropped.
 */
#include "pooling/Pool.h"

#include "core/NotifyManager.h"
#include "core/SceneObjectExtensions.h"
#include "platform/assets/Instantiate.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <algorithm>

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(Pool)
{
    type.Field("_template", &Pool::_template);
}

namespace
{

// Present and not on its way out: an instance whose destroy is pending must not be handed out.
template <class T> bool Lasting(const Engine::Ref<T>& ref)
{
    return ref && !ref->IsDestroyPending();
}

// Keeps the local values, as the pool's placement rules expect.
void Reparent(Engine::SceneObject& instance, Engine::SceneObject* parent)
{
    instance.GetTransform().SetParent(parent == nullptr ? nullptr : &parent->GetTransform(), false);
}
} // namespace

// Tests the four references and reports the first that fails. The order matters: the last two
// branches build a path from sceneObject, which the branch before them has shown to be usable.
bool PoolInstanceData::IsLegal()
{
    // Checked on every spawn and recycle: the sound case first, the diagnosis only when needed.
    if (objectTemplate && Lasting(sceneObject) && Lasting(transform) && Lasting(pooledObj))
        return true;
    const char* problem = nullptr;
    const Engine::Object* context = objectTemplate.GetIfPresent();
    std::string argument;
    if (!objectTemplate)
        problem = "There is a null prefab in a pool.";
    else if (!Lasting(sceneObject))
    {
        problem = "There is a null prefab instance of {0} in a pool.";
        argument = objectTemplate->Name();
    }
    else if (!Lasting(transform))
    {
        problem = "GameObject {0} is missing it's reference component for the pooling system.";
        argument = Core::SceneObjectExtensions::GetNodePath(sceneObject.Get());
        context = sceneObject.Get();
    }
    else // the pool object is what is missing
    {
        problem = "GameObject {0} is missing it's pooledObj component for the pooling system.";
        argument = Core::SceneObjectExtensions::GetNodePath(sceneObject.Get());
        context = sceneObject.Get();
    }
    // One warning per record: RecycleInternal tests a failing record and
    // CheckAndDestroyIllegalData tests it again straight after, which would otherwise log the same
    // problem twice.
    if (!_printedWarning)
        Core::LoggerOf<PoolInstanceData>().Warning(context, problem, argument);
    _printedWarning = true;
    return false;
}

Pool& Pool::Create(PoolSettings settings)
{
    Engine::SceneObject& object = Engine::SceneObject::Create(settings.Name + "(Pool)");
    auto& pool = object.AddComponent<Pool>();
    pool.Init(std::move(settings));
    return pool;
}

Pool* Pool::Create(std::string name, Engine::SceneObject* parent, Engine::ObjectTemplate* objectTemplate)
{
    if (objectTemplate == nullptr)
        return nullptr;
    return &Create(PoolSettings(std::move(name), parent, objectTemplate));
}

void Pool::Init(PoolSettings settings)
{
    // A second call changes nothing, so the pool is filled and its callback added only once.
    if (isReady_)
        return;
    if (!settings.Template)
        throw Engine::NullReferenceException(
            Engine::Format("Cannot create a pool with a null prefab reference: {0}",
                           Core::SceneObjectExtensions::GetNodePath(&GetSceneObject())));
    settings_.emplace(std::move(settings));
    _template = settings_->Template;
    Engine::SceneObject& self = GetSceneObject();
    if (Engine::SceneObject* parent = settings_->Parent.GetIfPresent())
        Reparent(self, parent);
    if (!settings_->DestroyOnLoad() && self.GetTransform().Parent() == nullptr)
        Engine::World::Current().MoveToPersistentScene(self);
    // Set after Reparent, which keeps local values and would otherwise let the parent shift this
    // position. Parked instances sit under this object, so they are far away even when
    // HideOnPush() is off and they stay active.
    self.GetTransform().SetPosition(Engine::Vector3{-10000.0f, 0.0f, 0.0f});
    const int initialSize = settings_->InitialSize();
    records_.reserve(static_cast<std::size_t>(std::max(initialSize, 0)));
    _itemPool.reserve(static_cast<std::size_t>(std::max(initialSize, 0)));
    for (int i = 0; i < initialSize; ++i)
        Park(CreateInstance(Engine::Vector3{}, Engine::Quaternion{}));
    if (settings_->AutoRecycleCallback)
        AutoRecycleHandler.AddListener(settings_->AutoRecycleCallback);
    // Set last: until here Spawn throws, even when called from a step that runs while the initial
    // instances are being made.
    isReady_ = true;
}

// Without a template the pool stays unready and Spawn keeps throwing.
void Pool::OnFirstFrame()
{
    if (!isReady_ && _template)
        Init(PoolSettings(_template->Name(), nullptr, _template.Get()));
}

// Makes an instance under the pool and fills in its record, but puts the record in neither list:
// the caller must pass it to Park or Place.
PoolInstanceData& Pool::CreateInstance(const Engine::Vector3& position, const Engine::Quaternion& rotation)
{
    Engine::ObjectTemplate& source = *settings_->Template;
    Engine::SceneObject& instance = Engine::Instantiate(source, nullptr, position, rotation);
    auto* pooled = instance.GetComponent<PoolObject>();
    if (pooled == nullptr)
        pooled = &instance.AddComponent<PoolObject>();
    // Records are allocated one by one because _itemPool, the spawned links and record_ hold raw
    // pointers to them, which must stay valid when the vector grows.
    auto& data = *records_.emplace_back(std::make_unique<PoolInstanceData>());
    data.transform = &instance.GetTransform();
    data.pooledObj = pooled;
    data.sceneObject = &instance;
    data.objectTemplate = &source;
    pooled->record_ = &data;
    // The callback holds a Ref and tests it, since an instance that is out can outlive the pool.
    pooled->Init(this, settings_->Manager.GetIfPresent(),
                 [pool = Engine::Ref<Pool>(this)](Engine::SceneObject* go)
                 {
                     if (pool)
                         pool->OnAutoRecycle(go);
                 });
    instance.SetName(source.Name());
    Reparent(instance, &GetSceneObject());
    return data;
}

Engine::SceneObject* Pool::Spawn(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                 Engine::SceneObject* parent)
{
    bool newInstance = false;
    bool recycledInstance = false;
    return Spawn(newInstance, recycledInstance, position, rotation, parent);
}

// Example for RecycleAtMax: the pool is maxed with A, then B, out and nothing parked. The next
// call parks A, pops it again and returns it with recycledInstance true and newInstance false; B
// is now the oldest.
Engine::SceneObject* Pool::Spawn(bool& newInstance, bool& recycledInstance, const Engine::Vector3& position,
                                 const Engine::Quaternion& rotation, Engine::SceneObject* parent)
{
    if (!isReady_)
        throw Engine::NullReferenceException("You cannot use this API before the Pool has been initialized.");
    newInstance = false;
    recycledInstance = false;
    // RecycleInternal returns false for a damaged record, but also drops it, so firstSpawned_
    // moves on and the loop ends at the latest when the spawned list is empty.
    if (_itemPool.empty() && GrowthMode() == Pooling::GrowthMode::RecycleAtMax && IsMaxed())
        while (firstSpawned_ != nullptr && !recycledInstance)
            recycledInstance = RecycleInternal(*firstSpawned_);

    PoolInstanceData* data = nullptr;
    // The most recently parked record is tried first. A damaged one is freed by the check, so only
    // a candidate that passed is kept.
    while (data == nullptr && !_itemPool.empty())
    {
        PoolInstanceData* candidate = _itemPool.back();
        _itemPool.pop_back();
        if (CheckAndDestroyIllegalData(*candidate))
            data = candidate;
    }
    if (data == nullptr)
    {
        // Reached only with nothing parked. NullAtMax is the one mode that refuses; RecycleAtMax
        // goes on to make a new instance if no spawned one could be taken back.
        if (IsMaxed() && GrowthMode() == Pooling::GrowthMode::NullAtMax)
            return nullptr;
        newInstance = true;
        data = &CreateInstance(position, rotation);
    }
    Place(*data, position, rotation, parent);
    return data->sceneObject.Get();
}

void Pool::Place(PoolInstanceData& data, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                 Engine::SceneObject* parent)
{
    data.spawned_ = true;
    // Appends at the tail, which keeps firstSpawned_ the oldest. In an empty list both ends become
    // this record.
    data.previous_ = lastSpawned_;
    data.next_ = nullptr;
    (lastSpawned_ != nullptr ? lastSpawned_->next_ : firstSpawned_) = &data;
    lastSpawned_ = &data;
    ++countSpawned_;
    Engine::SceneObject& instance = *data.sceneObject;
    // The parent comes first because position and rotation are local to it. Activation follows the
    // placement, so enabled steps see the final pose.
    Reparent(instance, parent);
    Engine::Transform& transform = instance.GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    if (HideOnPush())
        instance.SetActive(true);
    data.pooledObj->Spawn();
}

// Refuses, with false, an absent instance, one of another pool and one that is already parked;
// parking a record twice would let two Spawn calls return the same instance.
bool Pool::Recycle(Engine::SceneObject* instance)
{
    if (!Engine::IsPresent(instance))
        return false;
    const auto* pooled = instance->GetComponent<PoolObject>();
    if (pooled == nullptr || pooled->record_ == nullptr || pooled->pool_.GetIfPresent() != this ||
        !pooled->record_->spawned_)
        return false;
    return RecycleInternal(*pooled->record_);
}

// On false the record has been freed, so callers must not use data afterwards.
bool Pool::RecycleInternal(PoolInstanceData& data)
{
    if (!data.IsLegal())
    {
        CheckAndDestroyIllegalData(data);
        return false;
    }
    Unlink(data);
    Park(data);
    return true;
}

// Expects a legal record that is not in the spawned list: either fresh from CreateInstance or just
// unlinked.
void Pool::Park(PoolInstanceData& data)
{
    _itemPool.push_back(&data);
    Engine::SceneObject& instance = *data.sceneObject;
    Reparent(instance, &GetSceneObject());
    if (HideOnPush())
        instance.SetActive(false);
    data.pooledObj->Recycle();
}

void Pool::Unlink(PoolInstanceData& data)
{
    // Parked records have no links, so Forget can call this for either kind. With A, B, C out,
    // removing B joins A to C and the count goes from 3 to 2; removing A makes B the first.
    if (!data.spawned_)
        return;
    (data.previous_ != nullptr ? data.previous_->next_ : firstSpawned_) = data.next_;
    (data.next_ != nullptr ? data.next_->previous_ : lastSpawned_) = data.previous_;
    data.previous_ = data.next_ = nullptr;
    data.spawned_ = false;
    --countSpawned_;
}

// True leaves the record as it was. False means Forget has freed it.
bool Pool::CheckAndDestroyIllegalData(PoolInstanceData& data)
{
    if (data.IsLegal())
        return true;
    Core::LoggerOf<Pool>().Warning(this, "Pool: {0} has an illegal instance, removing it from the pool.",
                                   Core::SceneObjectExtensions::GetNodePath(&GetSceneObject()));
    if (Lasting(data.sceneObject))
        Engine::Destroy(*data.sceneObject);
    Forget(data);
    return false;
}

// Removes the record from whichever list holds it and clears the pool object's pointer before the
// memory goes; data dangles on return.
void Pool::Forget(PoolInstanceData& data)
{
    Unlink(data);
    std::erase(_itemPool, &data);
    if (PoolObject* pooled = data.pooledObj.Get())
        pooled->record_ = nullptr;
    std::erase_if(records_, [&data](const std::unique_ptr<PoolInstanceData>& record) { return record.get() == &data; });
}

void Pool::ForgetDestroyedInstance(PoolInstanceData& data)
{
    // Parked instances go down with the pool's own object; nothing to report then.
    if (GetSceneObject().IsDestroyPending() || CheckAndDestroyIllegalData(data))
        Forget(data);
}

// Listeners replace the default: with at least one, the instance stays out unless a listener
// recycles it.
void Pool::OnAutoRecycle(Engine::SceneObject* instance)
{
    if (AutoRecycleHandler.HasListeners())
        AutoRecycleHandler.Invoke(instance);
    else if (Engine::IsPresent(instance))
        Recycle(instance);
}

void Pool::RecycleAll()
{
    // Copied first, because RecycleInternal clears next_ and would cut the walk short after one
    // record.
    for (PoolInstanceData* data = firstSpawned_; data != nullptr; data = data->next_)
        _tempList.push_back(data);
    for (PoolInstanceData* data : _tempList)
        RecycleInternal(*data);
    _tempList.clear();
}

// Recycling first means spawned instances are destroyed too. The pool stays ready, so a later
// Spawn makes new instances.
void Pool::Clear()
{
    RecycleAll();
    // Works on a copy since dropping a damaged record erases it from _itemPool.
    _tempList = _itemPool;
    for (PoolInstanceData* data : _tempList)
        if (CheckAndDestroyIllegalData(*data))
            Engine::Destroy(*data->sceneObject);
    _tempList.clear();
    DetachAll();
}

// Forgets all records without destroying any instance. The back pointers are cleared first, while
// the records that lead to them still exist.
void Pool::DetachAll()
{
    for (const auto& record : records_)
        if (PoolObject* pooled = record->pooledObj.Get())
            pooled->record_ = nullptr;
    records_.clear();
    _itemPool.clear();
    firstSpawned_ = lastSpawned_ = nullptr;
    countSpawned_ = 0;
}

void Pool::Destroy()
{
    Clear();
    Engine::Destroy(GetSceneObject());
}

void Pool::OnDestroy()
{
    // Out instances outlive their pool as plain objects; they no longer point back at it.
    DetachAll();
}

// The limit is inclusive: 5 instances with a maximum of 5 count as maxed.
bool Pool::IsMaxed() const
{
    if (GrowthMode() == Pooling::GrowthMode::FreeInstantiate)
        return false;
    return CountInstances() >= MaxCount();
}

std::vector<Engine::SceneObject*> Pool::Pooled() const
{
    std::vector<Engine::SceneObject*> result;
    result.reserve(_itemPool.size());
    for (const PoolInstanceData* data : _itemPool)
        result.push_back(data->sceneObject.Get());
    return result;
}

std::vector<Engine::SceneObject*> Pool::Spawned() const
{
    std::vector<Engine::SceneObject*> result;
    result.reserve(static_cast<std::size_t>(countSpawned_));
    for (const PoolInstanceData* data = firstSpawned_; data != nullptr; data = data->next_)
        result.push_back(data->sceneObject.Get());
    return result;
}

// Falls back to the field, so it can answer before Init; TemplateName does not and is empty until
// then.
Engine::ObjectTemplate* Pool::Template() const noexcept
{
    return settings_ ? settings_->Template.GetIfPresent() : _template.GetIfPresent();
}

std::string Pool::TemplateName() const
{
    const Engine::ObjectTemplate* source = settings_ ? settings_->Template.GetIfPresent() : nullptr;
    return source == nullptr ? std::string() : source->Name();
}

std::string Pool::ToString() const
{
    return Engine::Format("{0} - Pooled: {1}, Spawned: {2}", TemplateName(), CountPooled(), CountSpawned());
}

} // namespace Tarn::Pooling
