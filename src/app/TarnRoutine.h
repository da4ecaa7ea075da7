#pragma once
// TarnRoutine: keeps at most one running frame routine per purpose. A component holds one handle
// slot per purpose (a fill routine, a triggered routine) and replaces or halts it through these.

#include "platform/world/Routine.h"

namespace Engine
{
class Component;
}

namespace Tarn::Corvale
{

struct TarnRoutine
{
    /// Stops the slot's routine on `component` if it is running, starts `routine` on `component`,
    /// stores its handle in the slot and returns it. Safe from inside the slot's own routine.
    static Engine::RoutineHandle& ReplaceRoutine(Engine::Component& component, Engine::RoutineHandle& slot,
                                                 Engine::Routine routine);
    /// If the slot holds a routine, stops it and clears the slot.
    static void HaltRoutine(Engine::Component& component, Engine::RoutineHandle& slot);
};

} // namespace Tarn::Corvale
