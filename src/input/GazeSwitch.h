#pragma once
// GazeSwitch: the fill-and-trigger switch. While the gaze (or the virtual pointer) is on it, its fill
// routine raises the amount by `_fillRate` per second of game time; when the amount reaches 1 it
// triggers. When the gaze leaves, its drain routine lowers the amount by `_drainRate` per second.
// A ring indicator (GazeSwitchUI) shows the amount: spawned from the application root's pool manager
// on the first fill or drain step, or one handed over with SetUIInstance.
//
// Frame behaviour (routines run in the routine phase; the first step of a fill or drain runs inside
// the enter or exit that started it):
// - fill: counts down the one-time delay a frame at a time (armed with `_initialFillDelay` on each
//   enable and with `_resetDelay` after each trigger), then waits `_fillDelay`, then each frame: at 1
//   or more it triggers; otherwise amount += rate x frame time, the indicator shows it and
//   SwitchProgress is raised. The amount is not clamped, so the last reported value may be a little
//   above 1, before the trigger reports exactly 1.
// - drain: waits `_drainDelay`, then each frame while the amount is above 0: amount -= rate x frame
//   time, indicator, SwitchProgress, and on the first step of a triggered switch Triggered becomes
//   false and SwitchUnTriggered is raised. At 0 or below (the last value may be a little below 0):
//   `_switchDrained` is raised and the indicator goes back to its pool 0.01 seconds later.
// - trigger (Complete): stop the routine; raise SwitchTriggered; Triggered = true; report exactly 1;
//   disable the component when `_deactivateOnTrigger`; release the indicator; under `Reset` empty it
//   again (reporting 0); then, while still active and enabled, fill again after `_resetDelay` when
//   gazed and not full, or drain when no longer gazed.
//
// Listeners of every hook may disable, reset or recycle the switch; the switch checks its state again
// after raising each one, and a listener that changed its enabled flag keeps that change.
// Disabling stops the fill or drain and releases a spawned indicator. A switch disabled while gazed
// takes itself out of the gaze pointer's enter target, so it gets a fresh enter when enabled again
// under the gaze.

#include "core/Notify.h"
#include "input/GazeSwitchUI.h"
#include "input/IContinuousSwitch.h"
#include "input/IVirtualPointerHandler.h"
#include "input/PointerHighlight.h"
#include "platform/core/Enum.h"
#include "platform/core/EventHook.h"
#include "platform/events/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/world/Component.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Routine.h"
#include "platform/world/Transform.h"

#include <cstdint>
#include <vector>

namespace Tarn::Corvale::Input
{

class GazeSwitch : public Engine::Component,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IPointerClickHandler,
                   public IContinuousSwitch,
                   public IPointerHighlightHandler,
                   public IVideo360PointerHandler
{
    TARN_OBJECT(GazeSwitch, Engine::Component, "Tarn.Corvale.Input.GazeSwitch")

public:
    /// What a switch does once it has triggered.
    enum class TriggeredBehavior : std::int32_t
    {
        /// It stays full and triggered until the gaze leaves and it drains.
        StayFull = 0,
        /// The amount returns to 0 at once, so a held gaze triggers again.
        Reset = 1,
    };
    TARN_NESTED_ENUM(TriggeredBehavior, "Tarn.Corvale.Input.GazeSwitch.TriggeredBehavior", StayFull, Reset)

    /// The switch's logger ("Tarn.Corvale.Input.GazeSwitch").
    static const Core::Notify& Log();

    // Pointer notifications, from the gaze (with its record) or the virtual pointer (null).
    /// Entered = true.
    void OnPointerEnter(Engine::PointerEventData* eventData) override;
    /// Entered = false.
    void OnPointerExit(Engine::PointerEventData* eventData) override;
    /// Triggers at once, from any amount, while entered, unless `_ignoreClick`.
    void OnPointerClick(Engine::PointerEventData* eventData) override;

    bool Entered() const noexcept { return _entered; }
    /// A change starts the fill routine (entered, not full) or the drain routine (left, not empty),
    /// or halts the running one when there is nothing to do. While the component is not active and
    /// enabled only the value is stored.
    void SetEntered(bool entered);

    /// Triggers now (see the header comment for the steps).
    void Complete();
    /// Empties the switch: amount 0, Triggered false, SwitchProgress(0), the indicator in use (if any)
    /// shows 0; then the component's enabled flag = `setEnabled`; then `_switchReset` is raised. A
    /// running fill or drain routine goes on while the switch stays enabled.
    void GazeReset(bool setEnabled);
    /// Makes `uiInstance` the indicator in use; the switch does not own it. An indicator the switch had
    /// spawned itself is warned about and goes back to its pool.
    void SetUIInstance(UI::GazeSwitchUI* uiInstance);

    // IContinuousSwitch
    Engine::EventHook<>& SwitchTriggered() override { return _switchTriggered; }
    SwitchProgressChanged& SwitchProgress() override { return _switchProgress; }
    /// The same as GazeReset.
    void SwitchReset(bool setEnabled) override { GazeReset(setEnabled); }
    bool Triggered() const override { return triggered_; }
    bool Enabled() const override { return Component::Enabled(); }
    void SetEnabled(bool enabled) override { Component::SetEnabled(enabled); }
    Engine::SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }

    /// Raised on the first drain step of a triggered switch.
    Engine::EventHook<>& SwitchUnTriggered() { return _switchUnTriggered; }
    /// Raised when draining reaches 0 or below.
    Engine::EventHook<>& SwitchDrained() { return _switchDrained; }
    /// Raised at the end of a reset.
    Engine::EventHook<>& SwitchResetEvent() { return _switchReset; }

    /// The fill level (not clamped while filling or draining).
    float Amount() const noexcept { return _amount; }
    /// The indicator in use, or null.
    UI::GazeSwitchUI* UIInstance() const noexcept { return _uiInstance.GetIfPresent(); }
    /// Whether the fill or drain routine is running.
    bool IsRunning() const noexcept { return routine_.IsRunning(); }

    /// The authoring tool's reset: the indicator mount is the child "Gaze Mount", or the switch's own
    /// transform without such a child.
    void Reset();

    // Authored settings, for switches built in code.
    float InitialFillDelay() const noexcept { return _initialFillDelay; }
    void SetInitialFillDelay(float seconds) noexcept { _initialFillDelay = seconds; }
    float FillDelay() const noexcept { return _fillDelay; }
    void SetFillDelay(float seconds) noexcept { _fillDelay = seconds; }
    float FillRate() const noexcept { return _fillRate; }
    void SetFillRate(float perSecond) noexcept { _fillRate = perSecond; }
    float DrainRate() const noexcept { return _drainRate; }
    void SetDrainRate(float perSecond) noexcept { _drainRate = perSecond; }
    float DrainDelay() const noexcept { return _drainDelay; }
    void SetDrainDelay(float seconds) noexcept { _drainDelay = seconds; }
    TriggeredBehavior BehaviorOnTrigger() const noexcept { return _behaviorOnTrigger; }
    void SetBehaviorOnTrigger(TriggeredBehavior behavior) noexcept { _behaviorOnTrigger = behavior; }
    bool DeactivateOnTrigger() const noexcept { return _deactivateOnTrigger; }
    void SetDeactivateOnTrigger(bool deactivate) noexcept { _deactivateOnTrigger = deactivate; }
    float ResetDelay() const noexcept { return _resetDelay; }
    void SetResetDelay(float seconds) noexcept { _resetDelay = seconds; }
    Engine::ObjectTemplate* UITemplate() const noexcept { return _uiTemplate.GetIfPresent(); }
    void SetUITemplate(Engine::ObjectTemplate* uiTemplate) { _uiTemplate = uiTemplate; }
    Engine::Transform* UIMount() const noexcept { return _uiMount.GetIfPresent(); }
    void SetUIMount(Engine::Transform* mount) { _uiMount = mount; }
    bool IgnoreClick() const noexcept { return _ignoreClick; }
    void SetIgnoreClick(bool ignore) noexcept { _ignoreClick = ignore; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine FillRoutine();
    Engine::Routine DrainRoutine();
    void SetAmount(float amount);
    void UpdateUI(bool maySpawn);
    void SpawnUI();
    void ReleaseUI();
    void SetCollidersEnabled(bool enabled);

    Engine::EventHook<> _switchTriggered;
    Engine::EventHook<> _switchUnTriggered;
    Engine::EventHook<> _switchDrained;
    SwitchProgressChanged _switchProgress;
    Engine::EventHook<> _switchReset;
    float _initialFillDelay = 0;
    float _fillDelay = 0;
    float _fillRate = 0;
    float _drainRate = 0;
    float _drainDelay = 0;
    TriggeredBehavior _behaviorOnTrigger = TriggeredBehavior::StayFull;
    bool _deactivateOnTrigger = false;
    float _resetDelay = 0;
    Engine::Ref<Engine::ObjectTemplate> _uiTemplate;
    Engine::Ref<Engine::Transform> _uiMount;
    bool _ignoreClick = false;

    Engine::Ref<UI::GazeSwitchUI> _uiInstance;
    bool _uiWasInstanced = false;
    float _amount = 0;
    float _oneTimeFillDelay = 0;
    bool _entered = false;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::RoutineHandle routine_;
    bool triggered_ = false;
};

} // namespace Tarn::Corvale::Input
