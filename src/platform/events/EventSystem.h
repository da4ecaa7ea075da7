#pragma once
// EventSystem: the component that runs pointer input. Each world has at most one current event
// system (the first live one, in the order they became live). Its input modules are the
// BaseInputModule components on its own scene object.
//
// Each frame, in the Input phase (after the first-frame steps, before the updates), the current
// event system picks its active module: the first live module, in component order, that is
// supported and asks to be activated; failing that, the first live supported one. When that
// changes, the old module's DeactivateModule() runs, then the new one's ActivateModule(), and the
// new module processes in the same frame. Then the active module's Process() runs, once.
// A module that is disabled or destroyed while active is deactivated at once (so a module
// switch made during a frame takes effect in the next frame's Input phase); disabling the event
// system deactivates its active module too. An exception escaping a module's step is logged with
// the module as context.
//
// Raycasters (Raycasters.h) join the world's list while they are live; RaycastAll asks all of them.

#include "platform/events/PointerEvents.h"
#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <vector>

namespace Engine
{

class BaseInputModule;

class EventSystem : public Component
{
    TARN_OBJECT(EventSystem, Component, "HostkitEngine.EventSystem")

public:
    /// The current world's event system, or null (also when no world is running).
    static EventSystem* Current();

    /// The selected object, or null. Selection is by object; the select handlers of its
    /// components are told.
    SceneObject* CurrentSelected() const noexcept { return currentSelected_.GetIfPresent(); }
    /// The object selected first when an input module activates (persisted `firstSelected`).
    SceneObject* FirstSelected() const noexcept { return firstSelected_.GetIfPresent(); }
    void SetFirstSelected(SceneObject* object) { firstSelected_ = object; }
    /// Sends a deselect to the old selection, then a select to the new one (null clears the
    /// selection). Selecting the current selection again does nothing. A selection requested from a
    /// select or deselect handler is refused with an error.
    void SetSelected(SceneObject* selected, BaseEventData* data = nullptr);
    bool AlreadySelecting() const noexcept { return selecting_; }

    /// The module that processes input, or null.
    BaseInputModule* CurrentInputModule() const noexcept;

    /// Clears `results` and fills them with the hits of every live raycaster of the world, nearest
    /// first; results at the same distance keep the raycasters' order (the order they became live),
    /// then each raycaster's own order.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BaseInputModule;
    friend class EventSystemService;

    // One Input phase: picks the active module and lets it process.
    void RunInput();
    void ChangeModule(BaseInputModule* module);
    void ModuleDisabled(BaseInputModule& module);

    Ref<SceneObject> firstSelected_;
    Ref<SceneObject> currentSelected_;
    Ref<BaseInputModule> currentModule_;
    bool selecting_ = false;
};

/// Per-world state: the live event systems and raycasters, and the Input-phase handler that runs the
/// current event system.
class EventSystemService : public WorldService
{
public:
    explicit EventSystemService(World& world);

    EventSystem* Current() const noexcept;
    void Add(EventSystem& system);
    void Remove(EventSystem& system);

    /// Live raycasters, in the order they became live.
    const std::vector<BaseRaycaster*>& Raycasters() const noexcept { return raycasters_; }
    void Add(BaseRaycaster& raycaster);
    void Remove(BaseRaycaster& raycaster);

private:
    std::vector<EventSystem*> systems_;
    std::vector<BaseRaycaster*> raycasters_;
};

/// Registers the event system, input module, raycaster and UI widget types, bases first.
void RegisterEventTypes();

} // namespace Engine
