#pragma once
// GazeSubSwitch: a small gaze target that carries its own GazeSwitch and ring indicator, usually
// spawned from a pool by a GazeSuperSwitch. It fades in when looked at (or at once, when
// `_alwaysVisible`), keeps a constant apparent size as it moves relative to the camera, and pulses its
// indicator every few seconds to draw attention.
//
// - Enabled: scaled for the camera (when `_alwaysVisible`), the pulse starts, the canvas group goes
//   transparent, the indicator is handed to the gaze switch, which is reset and enabled; then the
//   visibility check runs. There is no fade-out: once shown it stays until disabled.
// - Each frame (unless BypassCameraSetup): when it has moved by 0.025 (squared distance) or more
//   since the last size update, it takes the camera-distance scale again.
// - Disabled: the fade and the pulse stop, the indicator takes its template's scale again and the
//   entered flags and visibility mark are cleared, so an instance that comes back from its pool
//   starts like a fresh one.

#include "input/GazeSwitch.h"
#include "input/GazeSwitchUI.h"
#include "input/IVirtualPointerHandler.h"
#include "platform/events/PointerEvents.h"
#include "platform/math/Vector.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"

namespace Tarn::Corvale::Input
{

class GazeSubSwitch : public Engine::Component,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler,
                      public IVideo360PointerHandler
{
    TARN_OBJECT(GazeSubSwitch, Engine::Component, "Tarn.Corvale.Input.GazeSubSwitch")

public:
    /// Seconds between pulses.
    static constexpr float PULSE_DELAY = 4.0f;
    /// Scale change per second while pulsing.
    static constexpr float PULSE_RATE = 0.8f;
    static constexpr float PULSE_MAX = 1.1f;
    static constexpr float PULSE_MIN = 1.0f;

    /// SelfEntered = true / false.
    void OnPointerEnter(Engine::PointerEventData* eventData) override;
    void OnPointerExit(Engine::PointerEventData* eventData) override;

    GazeSwitch* GetGazeSwitch() const noexcept { return _gazeSwitch.GetIfPresent(); }
    UI::GazeSwitchUI* UI() const noexcept { return _ui.GetIfPresent(); }

    bool SelfEntered() const noexcept { return _selfEntered; }
    /// On a change: stores it, passes it to the gaze switch's Entered and runs the visibility check.
    void SetSelfEntered(bool entered);
    bool SuperSwitchEntered() const noexcept { return _superSwitchEntered; }
    /// On a change: stores it and runs the visibility check.
    void SetSuperSwitchEntered(bool entered);
    bool BypassCameraSetup() const noexcept { return _bypassCameraSetup; }
    /// True stops the pulse (the indicator takes its template's scale again); false takes the
    /// camera-distance scale at once.
    void SetBypassCameraSetup(bool bypass);

    /// Sets the local scale to the camera-distance scale for the application root's main camera.
    /// Nothing without a main camera, or while `_optimalScaleDistance` is not positive.
    void SetForCamera();
    /// `_optimalScale` (divided by the world scale of `mount`'s parent, when it has one) times the
    /// distance from `mount` to `cameraPosition` over `_optimalScaleDistance`.
    Engine::Vector3 GetScaleForCamera(const Engine::Transform& mount, const Engine::Vector3& cameraPosition) const;

    /// Whether the last visibility check asked for the sub-switch to be shown (it is gazed, its super
    /// switch is, or it is always visible). It stays visible once faded in either way.
    bool ShouldBeVisible() const noexcept { return _shouldBeVisibleOnLastCheck; }

    // Authored settings, for sub-switches built in code (set them before the created step).
    void SetGazeSwitch(GazeSwitch* gazeSwitch) { _gazeSwitch = gazeSwitch; }
    void SetUI(UI::GazeSwitchUI* ui) { _ui = ui; }
    void SetCanvasGroup(Engine::CanvasGroup* group) { _canvasGroup = group; }
    void SetAlwaysVisible(bool visible) noexcept { _alwaysVisible = visible; }
    void SetOptimalScale(Engine::Vector3 scale, float distance) noexcept
    {
        _optimalScale = scale;
        _optimalScaleDistance = distance;
    }
    void SetFadeDuration(float seconds) noexcept { _fadeDuration = seconds; }
    float FadeDuration() const noexcept { return _fadeDuration; }
    bool AlwaysVisible() const noexcept { return _alwaysVisible; }
    Engine::Vector3 OptimalScale() const noexcept { return _optimalScale; }
    float OptimalScaleDistance() const noexcept { return _optimalScaleDistance; }
    float TimeoutDuration() const noexcept { return _timeoutDuration; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void CheckVisibility();
    Engine::Routine FadeInRoutine();
    Engine::Routine PulseRoutine();
    void HaltPulse();

    bool _alwaysVisible = false;
    Engine::Ref<GazeSwitch> _gazeSwitch;
    Engine::Ref<UI::GazeSwitchUI> _ui;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _optimalScaleDistance = 0;
    Engine::Vector3 _optimalScale = Engine::Vector3::One();
    float _fadeDuration = 0;
    float _timeoutDuration = 0;

    Engine::RoutineHandle fadeRoutine_;
    Engine::RoutineHandle pulseRoutine_;
    Engine::Vector3 _priorPosition;
    bool _selfEntered = false;
    bool _shouldBeVisibleOnLastCheck = false;
    bool _superSwitchEntered = false;
    bool _bypassCameraSetup = false;
    // The indicator's scale as the instance was made: every pulse grows from it.
    Engine::Vector3 uiBaseScale_ = Engine::Vector3::One();
};

} // namespace Tarn::Corvale::Input
