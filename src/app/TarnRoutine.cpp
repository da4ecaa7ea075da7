/*
 * Starts and stops frame routines through a handle slot that the caller owns.
 */
#include "app/TarnRoutine.h"

#include "platform/world/Component.h"

namespace Tarn::Corvale
{

Engine::RoutineHandle& TarnRoutine::ReplaceRoutine(Engine::Component& component, Engine::RoutineHandle& slot,
                                                   Engine::Routine routine)
{
    // Must come before the assignment below, which overwrites the handle needed to stop the old
    // routine.
    if (slot.IsRunning())
        component.StopRoutine(slot);
    slot = component.StartRoutine(std::move(routine));
    return slot;
}

void TarnRoutine::HaltRoutine(Engine::Component& component, Engine::RoutineHandle& slot)
{
    if (!slot.IsSet())
        return;
    // The stop needs the handle, so the slot is cleared only afterwards.
    component.StopRoutine(slot);
    slot.Reset();
}

} // namespace Tarn::Corvale
