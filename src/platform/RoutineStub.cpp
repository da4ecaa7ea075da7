/*
 * Gives the routine and delayed-call interfaces empty bodies, so calling them does nothing.
 */
#include "platform/DelayedCalls.h"
#include "platform/Routine.h"

namespace Engine
{
void RoutineScheduler::ResumeFrame() {}
void RoutineScheduler::StopAllOwnedBy(const Component&) {}
void DelayedCalls::FireDue() {}
void DelayedCalls::CancelAll(const Component&) {}
} // namespace Engine
