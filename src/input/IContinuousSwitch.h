#pragma once
// IContinuousSwitch: a switch that reports a continuous progress (nominally 0 to 1) and a triggered
// state. Story steps wait for, reset and enable switches of every kind through it (the gaze switch,
// the super switch, the head orientation switch).
//
// Implemented by components: Enabled, SetEnabled and GetSceneObject are the component's own, so an
// implementing component forwards them to Engine::Component (they read the same either way).
// Hooks are raised synchronously on the frame thread; listeners may remove themselves, reset,
// disable or recycle the switch from inside them.

#include "platform/core/EventHook.h"
#include "platform/core/TypeInfo.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Input
{

/// Raised with a switch's progress: on every fill and drain step and on reset.
using SwitchProgressChanged = Engine::EventHook<float>;

class IContinuousSwitch
{
    TARN_INTERFACE(IContinuousSwitch, "Tarn.Corvale.Input.IContinuousSwitch")

public:
    virtual ~IContinuousSwitch() = default;

    /// Raised when the switch triggers.
    virtual Engine::EventHook<>& SwitchTriggered() = 0;
    /// Raised with the progress.
    virtual SwitchProgressChanged& SwitchProgress() = 0;
    /// Empties the switch and leaves the component enabled exactly when `setEnabled`.
    virtual void SwitchReset(bool setEnabled) = 0;
    /// Whether the switch has triggered and not been emptied since.
    virtual bool Triggered() const = 0;
    /// The component's enabled flag.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// The switch's scene object.
    virtual Engine::SceneObject& GetSceneObject() const = 0;
};

} // namespace Tarn::Corvale::Input
