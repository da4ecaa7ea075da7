/*
 * Works out which objects each pointer has come into or left, sends them enter and exit events,
 * and keeps the pointer records. A move step hands the object of the record's current raycast to
 * the shared enter/exit routine, which walks the parent chains and keeps the record's enter target
 * and hovered list in step with what it sent. Clearing the selection runs the same routine with
 * null for each record, so the exits go out before the records are destroyed.
 */
#include "platform/events/InputModule.h"

#include "platform/events/EventSystem.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>

namespace Engine
{

TARN_DEFINE_TYPE(BaseInputModule) {}

TARN_DEFINE_TYPE(PointerInputModule) {}

EventSystem* BaseInputModule::GetEventSystem() const
{
    return GetComponent<EventSystem>();
}

bool BaseInputModule::IsActiveModule() const
{
    EventSystem* system = GetEventSystem();
    return system != nullptr && system->CurrentInputModule() == this;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results)
{
    for (const RaycastResult& result : results)
        if (result.IsValid())
            return result;
    return {};
}

SceneObject* BaseInputModule::FindCommonRoot(SceneObject* a, SceneObject* b)
{
    // For each object from `a` upwards the whole chain of `b` is walked, so the first match is the
    // nearest shared one. For a button and a label in the same panel that is the panel; a null on
    // either side gives null.
    for (SceneObject* first = a; first != nullptr; first = Detail::ParentOf(*first))
        for (SceneObject* second = b; second != nullptr; second = Detail::ParentOf(*second))
            if (first == second)
                return first;
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget)
{
    SceneObject* oldEnterTarget = data.enterTarget.GetIfPresent();
    if (newEnterTarget == nullptr || oldEnterTarget == nullptr)
    {
        // Out of everything, or the enter target was cleared: whatever is still hovered leaves.
        // The list is taken first, so a handler that moves the pointer again finds it empty.
        std::vector<Ref<SceneObject>> leaving = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<SceneObject>& object : leaving)
            ExecuteEvents::Execute<IPointerExitHandler>(object.GetIfPresent(), &data);
        if (newEnterTarget == nullptr)
        {
            data.enterTarget.Reset();
            return;
        }
    }
    if (oldEnterTarget == newEnterTarget)
        return;

    SceneObject* commonRoot = FindCommonRoot(oldEnterTarget, newEnterTarget);
    // Stopping at the common root keeps a shared parent from getting an exit followed by an enter.
    // Moving from a child to its parent makes the parent the root: the child gets its exit and the
    // enter loop below does nothing.
    for (SceneObject* object = oldEnterTarget; object != nullptr && object != commonRoot;
         object = Detail::ParentOf(*object))
    {
        ExecuteEvents::Execute<IPointerExitHandler>(object, &data);
        std::erase_if(data.hovered, [object](const Ref<SceneObject>& hovered) { return hovered.Get() == object; });
    }

    data.enterTarget = newEnterTarget;
    for (SceneObject* object = newEnterTarget; object != nullptr && object != commonRoot;
         object = Detail::ParentOf(*object))
    {
        ExecuteEvents::Execute<IPointerEnterHandler>(object, &data);
        data.hovered.emplace_back(object);
    }
}

void BaseInputModule::OnDisable()
{
    if (EventSystem* system = GetEventSystem())
        system->ModuleDisabled(*this);
}

PointerLookup PointerInputModule::GetPointerData(int id, bool create)
{
    auto found = pointerData_.find(id);
    if (found != pointerData_.end())
        return {found->second.get(), false};
    if (!create)
        return {};
    auto& made = pointerData_[id];
    made = std::make_unique<PointerEventData>(id);
    return {made.get(), true};
}

void PointerInputModule::RemovePointerData(int id)
{
    // Sends no exits: a pointer that may still hover something has to be moved to null through
    // HandlePointerExitAndEnter first.
    pointerData_.erase(id);
}

void PointerInputModule::DeactivateModule()
{
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

void PointerInputModule::ProcessMove(PointerEventData& data)
{
    HandlePointerExitAndEnter(data, data.currentRaycast.sceneObject.GetIfPresent());
}

void PointerInputModule::ClearSelection()
{
    // The records are taken out first: exit handlers may ask for pointer data again.
    auto records = std::move(pointerData_);
    pointerData_.clear();
    for (auto& [id, record] : records)
        HandlePointerExitAndEnter(*record, nullptr);
    if (EventSystem* system = GetEventSystem())
        system->SetSelected(nullptr);
}

void PointerInputModule::DeselectIfSelectionChanged(SceneObject* currentOver, BaseEventData* data)
{
    EventSystem* system = GetEventSystem();
    if (system == nullptr)
        return;
    // Nothing under the pointer gives a null handler, so an existing selection is cleared. A child
    // that doesn't handle selection itself resolves up to its selected parent, which then stays
    // selected.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver) != system->CurrentSelected())
        system->SetSelected(nullptr, data);
}

} // namespace Engine
