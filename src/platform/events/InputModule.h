#pragma once
// Input modules turn a device's input into pointer events. They sit on the event system's scene
// object; the event system activates one of them at a time and calls its Process() once per frame
// in the Input phase (see EventSystem.h).
//
//   BaseInputModule     activation, and the enter/exit routine shared by every pointer.
//   PointerInputModule  pointer records kept by id, the move step, and clearing the selection.

#include "platform/events/PointerEvents.h"
#include "platform/world/Component.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine
{

class EventSystem;

class BaseInputModule : public Component
{
    TARN_OBJECT(BaseInputModule, Component, "HostkitEngine.BaseInputModule")

public:
    /// Whether the module can run here; unsupported modules are never activated.
    virtual bool IsModuleSupported() const { return true; }
    /// Whether the module wants to be the active one; by default, while it is live.
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    /// Runs when the event system makes this module the active one, before its first Process().
    virtual void ActivateModule() {}
    /// Runs when the module stops being the active one: another one took over, it was disabled or
    /// destroyed, or its event system was disabled.
    virtual void DeactivateModule() {}
    /// Runs once per frame, in the Input phase, while this is the active module.
    virtual void Process() = 0;

    /// The event system on the same scene object, or null.
    EventSystem* GetEventSystem() const;
    /// Whether the event system currently runs this module.
    bool IsActiveModule() const;

    /// The first result that names an object, or an empty result.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    /// The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of `b`.
    static SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b);

protected:
    /// Moves the pointer's enter target to `newEnterTarget` (null: out of everything). Exits go to
    /// the old target and its ancestors up to, not including, the nearest common ancestor of old and
    /// new; enters go to the new target and its ancestors below that ancestor; the enter target
    /// becomes the new one. The same target again sends nothing. When the enter target was cleared
    /// (or its object is gone), every object still in `hovered` gets its exit first and the new target
    /// is entered freshly, up its whole chain, so enters and exits stay paired.
    static void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget);

    void OnDisable() override;
};

/// What GetPointerData found: the record (null when missing and not created) and whether it was
/// made by this call.
struct PointerLookup
{
    PointerEventData* data = nullptr;
    bool created = false;
};

class PointerInputModule : public BaseInputModule
{
    TARN_OBJECT(PointerInputModule, BaseInputModule, "HostkitEngine.PointerInputModule")

public:
    /// Pointer ids of the mouse buttons; touches count from 0 up.
    static constexpr int MouseLeftId = -1;
    static constexpr int MouseRightId = -2;
    static constexpr int MouseMiddleId = -3;

    /// The record of pointer `id`; with `create`, a new one when there is none. Records live until
    /// RemovePointerData or ClearSelection (which deactivation runs); their address stays the same.
    PointerLookup GetPointerData(int id, bool create);
    void RemovePointerData(int id);

    /// Runs ClearSelection.
    void DeactivateModule() override;

protected:
    /// The pointer-move step: enter and exit from the record's enter target to its current
    /// raycast's object.
    void ProcessMove(PointerEventData& data);
    /// Sends every record its exits, forgets the records, and clears the event system's selection.
    void ClearSelection();
    /// Clears the selection unless it is the object that handles selection at `currentOver`.
    void DeselectIfSelectionChanged(SceneObject* currentOver, BaseEventData* data);

private:
    std::map<int, std::unique_ptr<PointerEventData>> pointerData_;
};

} // namespace Engine
