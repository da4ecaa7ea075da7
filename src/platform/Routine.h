#pragma once
// Frame routines. (Placeholder interface: the world resumes and stops routines through it.)

namespace Engine
{

class Component;

class RoutineScheduler
{
public:
    void ResumeFrame();
    void StopAllOwnedBy(const Component& owner);
};

} // namespace Engine
