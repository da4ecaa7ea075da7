#pragma once
// Delayed calls by method name. (Placeholder interface: the world fires and cancels them.)

namespace Engine
{

class Component;

class DelayedCalls
{
public:
    void FireDue();
    void CancelAll(const Component& owner);
};

} // namespace Engine
