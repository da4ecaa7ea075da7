/*
 * Runs a world's pointer input and tracks its selected object. The service's Input-phase handler
 * calls RunInput on the system at the front of its list, which picks a module, switches to it
 * through ChangeModule and lets it process. Enabling and disabling move a system into and out of
 * that list. Handlers and modules can call back into this code while it runs, so the state is
 * updated in a deliberate order and read again after such calls.
 */
#include "platform/events/EventSystem.h"

#include "platform/core/Log.h"
#include "platform/events/InputModule.h"
#include "platform/events/Raycasters.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>

namespace Engine
{

TARN_DEFINE_TYPE(EventSystem)
{
    type.Field("firstSelected", &EventSystem::firstSelected_);
}

EventSystem* EventSystem::Current()
{
    World* world = World::CurrentOrNull();
    return world != nullptr ? world->Service<EventSystemService>().Current() : nullptr;
}

void EventSystem::SetSelected(SceneObject* selected, BaseEventData* data)
{
    if (selecting_)
    {
        Log::Error("Attempting to select " + (selected != nullptr ? selected->Name() : std::string("nothing")) +
                       " while already selecting an object.",
                   this);
        return;
    }
    // A destroyed selection reads as null here, so clearing the selection after its object was
    // destroyed returns without telling any handler.
    if (selected == CurrentSelected())
        return;

    // Execute logs handler exceptions itself, so the flag is always cleared again.
    selecting_ = true;
    ExecuteEvents::Execute<IDeselectHandler>(CurrentSelected(), data);
    // Changed between the two calls: deselect handlers still see the old object as
    // CurrentSelected, and select handlers see the new one.
    currentSelected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, data);
    selecting_ = false;
}

BaseInputModule* EventSystem::CurrentInputModule() const noexcept
{
    return currentModule_.GetIfPresent();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const
{
    results.clear();
    // Index loop: a raycaster may enable or disable others while it casts.
    const auto& raycasters = World::Current().Service<EventSystemService>().Raycasters();
    for (std::size_t r = 0; r < raycasters.size(); ++r)
    {
        const std::size_t first = results.size();
        raycasters[r]->Raycast(data, results);
        // Numbers the new hits by their position in the combined list, replacing any index the
        // raycaster set. If the first raycaster adds two hits and the second adds one, they get 0,
        // 1 and 2, so on equal distance the first raycaster's hits stay ahead.
        for (std::size_t i = first; i < results.size(); ++i)
            results[i].index = static_cast<int>(i);
    }
    // The index breaks ties, so an unstable sort gives a stable order without a buffer.
    std::sort(results.begin(), results.end(),
              [](const RaycastResult& a, const RaycastResult& b)
              { return a.distance != b.distance ? a.distance < b.distance : a.index < b.index; });
}

void EventSystem::OnEnable()
{
    World::Current().Service<EventSystemService>().Add(*this);
}

void EventSystem::OnDisable()
{
    // Done while this system is still in the service's list, so the module's deactivation step
    // runs before another system can take over as current.
    ChangeModule(nullptr);
    World::Current().Service<EventSystemService>().Remove(*this);
}

void EventSystem::RunInput()
{
    BaseInputModule* chosen = nullptr;
    BaseInputModule* fallback = nullptr;
    // Components() rather than GetComponents: the frame's pick allocates nothing.
    for (const auto& component : GetSceneObject().Components())
    {
        auto* module = dynamic_cast<BaseInputModule*>(component.get());
        if (module == nullptr || module->IsDestroyed() || !module->IsActiveAndEnabled() || !module->IsModuleSupported())
            continue;
        // Remembers the first usable module but keeps looking for one that asks to be active. If A
        // is merely supported and B, after it, asks, B is chosen; if none asks, A is.
        if (fallback == nullptr)
            fallback = module;
        if (module->ShouldActivateModule())
        {
            chosen = module;
            break;
        }
    }
    // With no usable module this passes null, which deactivates the one active so far.
    ChangeModule(chosen != nullptr ? chosen : fallback);
    // Read again instead of using the pick, because the activation steps may have switched modules
    // or destroyed the chosen one.
    if (BaseInputModule* module = CurrentInputModule())
        World::Current().RunGuarded(module, [module] { module->Process(); });
}

void EventSystem::ChangeModule(BaseInputModule* module)
{
    // A destroyed module reads as null, so its DeactivateModule is not called from here.
    BaseInputModule* old = CurrentInputModule();
    if (old == module)
        return;
    // The handle is moved first, so a module that switches modules from its own step finds the new
    // state.
    currentModule_ = module;
    World& world = World::Current();
    if (old != nullptr)
        world.RunGuarded(old, [old] { old->DeactivateModule(); });
    // The old module's deactivation may itself have switched to another module or destroyed this
    // one; activating it then would start a module that is not current.
    if (module != nullptr && CurrentInputModule() == module)
        world.RunGuarded(module, [module] { module->ActivateModule(); });
}

void EventSystem::ModuleDisabled(BaseInputModule& module)
{
    // Modules that are not active can be disabled without effect here. No replacement is picked
    // now; the next RunInput does that.
    if (CurrentInputModule() == &module)
        ChangeModule(nullptr);
}

EventSystemService::EventSystemService(World& world)
{
    world.AddPhaseHandler(FramePhase::Input,
                          [this]
                          {
                              // Current is looked up on each run, so a change of the front system
                              // takes effect without registering again. The handler captures this
                              // service, which must stay alive for as long as the world can call
                              // it.
                              if (EventSystem* system = Current())
                                  system->RunInput();
                          });
}

EventSystem* EventSystemService::Current() const noexcept
{
    // Later systems wait in line: when the front one is removed, the next becomes current.
    return systems_.empty() ? nullptr : systems_.front();
}

void EventSystemService::Add(EventSystem& system)
{
    // Adding a system twice keeps its place. One that was removed and added again goes to the
    // back, behind those that stayed enabled.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end())
        systems_.push_back(&system);
}

void EventSystemService::Remove(EventSystem& system)
{
    std::erase(systems_, &system);
}

void EventSystemService::Add(BaseRaycaster& raycaster)
{
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end())
        raycasters_.push_back(&raycaster);
}

void EventSystemService::Remove(BaseRaycaster& raycaster)
{
    std::erase(raycasters_, &raycaster);
}

} // namespace Engine

namespace Engine
{

void RegisterEventTypes()
{
    // The order matters, since type queries report types in it and a base must precede the types
    // built on it. Running this function again changes nothing, because Register ignores types it
    // already holds.
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<IEventSystemHandler>();
    registry.Register<IPointerEnterHandler>();
    registry.Register<IPointerExitHandler>();
    registry.Register<IPointerDownHandler>();
    registry.Register<IPointerUpHandler>();
    registry.Register<IPointerClickHandler>();
    registry.Register<ISelectHandler>();
    registry.Register<IDeselectHandler>();
    registry.Register<EventSystem>();
    registry.Register<BaseInputModule>();
    registry.Register<PointerInputModule>();
    registry.Register<BaseRaycaster>();
    registry.Register<PhysicsRaycaster>();
}

} // namespace Engine
