#pragma once
// AutoRecycle: asks for its scene object to be taken back, after a fixed lifetime or when a subclass
// decides (InternalRecycle). The request goes to the listeners of AutoRecycleHandler (a pooled
// instance's PoolObject relays it to its pool); with no listener the scene object is destroyed.
// Its clock restarts on creation and on every Play(), and counts game time only while enabled.

#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

namespace Tarn::Pooling
{

class AutoRecycle : public Engine::Component
{
    TARN_OBJECT(AutoRecycle, Engine::Component, "Tarn.Pooling.AutoRecycle")

public:
    /// Receives the take-back request; listeners run inside InternalRecycle.
    Engine::Event<AutoRecycle*> AutoRecycleHandler;

    /// Enables the component, restarts the clock, then OnPlay().
    void Play();
    /// Disables the component, then OnStop().
    void Stop();

    bool UseMaxTime() const noexcept { return _useMaxTime; }
    void SetUseMaxTime(bool use) noexcept { _useMaxTime = use; }
    float MaxTime() const noexcept { return _maxTime; }
    void SetMaxTime(float seconds) noexcept { _maxTime = seconds; }
    /// Game time since creation or the last Play().
    float TotalTime() const noexcept { return _totalTime; }

protected:
    /// Asks for the take-back: the handler's listeners when there are any, otherwise destroys the
    /// scene object.
    void InternalRecycle();

    /// Hooks for subclasses: after creation, after Play(), after Stop(), and at the end of every
    /// enabled frame (also in the frame whose time limit fired).
    virtual void OnAwake() {}
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnFrame() {}

    void OnCreate() final;
    void OnUpdate() final;

    bool _useMaxTime = false;
    float _maxTime = 0.0f;

private:
    float _totalTime = 0.0f;
};

} // namespace Tarn::Pooling
