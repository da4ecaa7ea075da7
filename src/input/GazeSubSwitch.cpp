/*
 * Runs a gaze target's visibility, camera-dependent size and attention pulse. Pointer events and
 * the super switch set two entered flags, and each change leads to CheckVisibility, which decides
 * whether to start the fade-in. The fade and the pulse are separate routines whose handles let
 * them be replaced or halted. The pulse scales the indicator, while the camera sizing scales this
 * object, so the two do not overwrite each other. OnDisable clears the state that the next
 * OnEnable relies on.
 */
#include "input/GazeSubSwitch.h"

#include "app/CorvaleApp.h"
#include "app/TarnRoutine.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeSubSwitch)
{
    type.Field("_alwaysVisible", &GazeSubSwitch::_alwaysVisible)
        .Field("_gazeSwitch", &GazeSubSwitch::_gazeSwitch)
        .Field("_ui", &GazeSubSwitch::_ui)
        .Field("_canvasGroup", &GazeSubSwitch::_canvasGroup)
        .Field("_optimalScaleDistance", &GazeSubSwitch::_optimalScaleDistance, {"_cameraDistanceForDefaultScale"})
        .Field("_optimalScale", &GazeSubSwitch::_optimalScale)
        .Field("_fadeDuration", &GazeSubSwitch::_fadeDuration)
        .Field("_timeoutDuration", &GazeSubSwitch::_timeoutDuration)
        .Implements<Engine::IPointerEnterHandler>()
        .Implements<Engine::IPointerExitHandler>()
        .Implements<IVideo360PointerHandler>()
        .Implements<IVirtualPointerHandler>();
}

namespace
{
// Movement (squared distance) below which the size for the camera is not worked out again.
constexpr float RescaleThreshold = 0.025f;

Engine::Transform* AppCamera() noexcept
{
    CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? app->MainCamera() : nullptr;
}
} // namespace

// Taken at creation, before a pulse can have changed the scale; HaltPulse returns to this value.
void GazeSubSwitch::OnCreate()
{
    if (UI::GazeSwitchUI* ui = _ui.GetIfPresent())
        uiBaseScale_ = ui->GetTransform().LocalScale();
}

void GazeSubSwitch::OnEnable()
{
    if (_alwaysVisible)
        SetForCamera();
    TarnRoutine::ReplaceRoutine(*this, pulseRoutine_, PulseRoutine());
    // Must come before CheckVisibility, because the fade climbs from whatever alpha the group has,
    // and a fade without duration sets it straight to 1.
    if (Engine::CanvasGroup* group = _canvasGroup.GetIfPresent())
        group->SetAlpha(0);
    if (GazeSwitch* gazeSwitch = _gazeSwitch.GetIfPresent())
    {
        gazeSwitch->SetUIInstance(_ui.GetIfPresent());
        gazeSwitch->GazeReset(true);
    }
    CheckVisibility();
}

void GazeSubSwitch::OnDisable()
{
    // Routines go on while a component is only disabled, and a pooled instance may stay active;
    // stopping them here keeps a parked instance still and lets the next use start afresh.
    TarnRoutine::HaltRoutine(*this, fadeRoutine_);
    HaltPulse();
    // The flags are written directly, as the setters would also run the visibility check and, for
    // the self flag, notify the gaze switch.
    _selfEntered = false;
    _superSwitchEntered = false;
    _shouldBeVisibleOnLastCheck = false;
}

void GazeSubSwitch::OnUpdate()
{
    if (_bypassCameraSetup)
        return;
    const Engine::Vector3 position = GetTransform().Position();
    // The threshold is squared, so it stands for about 0.16 units: a move of 0.1 gives 0.01 and is
    // ignored, one of 0.2 gives 0.04 and rescales. The prior position changes only on a rescale,
    // so small moves add up.
    if ((position - _priorPosition).SqrMagnitude() >= RescaleThreshold)
    {
        _priorPosition = position;
        SetForCamera();
    }
}

void GazeSubSwitch::OnPointerEnter(Engine::PointerEventData*)
{
    SetSelfEntered(true);
}

void GazeSubSwitch::OnPointerExit(Engine::PointerEventData*)
{
    SetSelfEntered(false);
}

void GazeSubSwitch::SetSelfEntered(bool entered)
{
    if (entered == _selfEntered)
        return;
    _selfEntered = entered;
    if (GazeSwitch* gazeSwitch = _gazeSwitch.GetIfPresent())
        gazeSwitch->SetEntered(entered);
    CheckVisibility();
}

void GazeSubSwitch::SetSuperSwitchEntered(bool entered)
{
    if (entered == _superSwitchEntered)
        return;
    _superSwitchEntered = entered;
    CheckVisibility();
}

void GazeSubSwitch::SetBypassCameraSetup(bool bypass)
{
    _bypassCameraSetup = bypass;
    if (bypass)
        HaltPulse();
    else
        SetForCamera();
}

void GazeSubSwitch::CheckVisibility()
{
    // A flag set while inactive is still stored by its setter, and the check at the end of
    // OnEnable picks it up.
    if (!IsActiveAndEnabled())
        return;
    if (_selfEntered || _superSwitchEntered)
    {
        // The mark keeps a second entered flag from restarting a fade that was already asked for.
        if (_shouldBeVisibleOnLastCheck)
            return;
        _shouldBeVisibleOnLastCheck = true;
        TarnRoutine::ReplaceRoutine(*this, fadeRoutine_, FadeInRoutine());
        return;
    }
    if (_shouldBeVisibleOnLastCheck == _alwaysVisible)
        return;
    // When the gaze leaves a target that is not always visible, only the mark is cleared: alpha
    // stays and a running fade goes on. The next entry starts a fade from the current alpha, which
    // ends at once if that is already 1.
    _shouldBeVisibleOnLastCheck = _alwaysVisible;
    if (_alwaysVisible)
        TarnRoutine::ReplaceRoutine(*this, fadeRoutine_, FadeInRoutine());
}

Engine::Routine GazeSubSwitch::FadeInRoutine()
{
    Engine::CanvasGroup* group = _canvasGroup.GetIfPresent();
    if (group == nullptr)
        co_return;
    if (_fadeDuration <= 0)
    {
        group->SetAlpha(1);
        co_return;
    }
    // The group is looked up again after every wait, since it may be destroyed between frames.
    while (_canvasGroup)
    {
        group = _canvasGroup.Get();
        if (group->Alpha() >= 1)
        {
            group->SetAlpha(1);
            break;
        }
        // Progress lives in the alpha itself: with a duration of 0.5 and frames of 0.1 seconds,
        // each step adds 0.2.
        group->SetAlpha(group->Alpha() + Engine::Time::DeltaTime() / _fadeDuration);
        co_await Engine::NextFrame();
    }
    fadeRoutine_.Reset();
}

Engine::Routine GazeSubSwitch::PulseRoutine()
{
    // The factor is not clamped: it may pass either limit by one step, and the next pulse goes on
    // from there.
    float factor = 1;
    // Has no exit of its own; it runs until HaltPulse halts it or OnEnable replaces it.
    while (true)
    {
        co_await Engine::Seconds(PULSE_DELAY);
        while (factor < PULSE_MAX)
        {
            // At 0.02 seconds a frame each step is 0.016, so the rise from 1 takes seven steps and
            // ends at 1.112.
            factor += Engine::Time::DeltaTime() * PULSE_RATE;
            if (UI::GazeSwitchUI* ui = _ui.GetIfPresent())
                ui->GetTransform().SetLocalScale(uiBaseScale_ * factor);
            co_await Engine::NextFrame();
        }
        while (factor > PULSE_MIN)
        {
            factor -= Engine::Time::DeltaTime() * PULSE_RATE;
            if (UI::GazeSwitchUI* ui = _ui.GetIfPresent())
                ui->GetTransform().SetLocalScale(uiBaseScale_ * factor);
            co_await Engine::NextFrame();
        }
    }
}

void GazeSubSwitch::HaltPulse()
{
    TarnRoutine::HaltRoutine(*this, pulseRoutine_);
    // A halt can come in mid-pulse, so the scale is put back by hand.
    if (UI::GazeSwitchUI* ui = _ui.GetIfPresent())
        ui->GetTransform().SetLocalScale(uiBaseScale_);
}

void GazeSubSwitch::SetForCamera()
{
    // The distance is a divisor in GetScaleForCamera, so zero must not get that far.
    if (_optimalScaleDistance <= 0)
        return;
    if (Engine::Transform* camera = AppCamera())
        GetTransform().SetLocalScale(GetScaleForCamera(GetTransform(), camera->Position()));
}

Engine::Vector3 GazeSubSwitch::GetScaleForCamera(const Engine::Transform& mount,
                                                 const Engine::Vector3& cameraPosition) const
{
    const float distance = (mount.Position() - cameraPosition).Magnitude();
    Engine::Vector3 base = _optimalScale;
    if (const Engine::Transform* parent = mount.Parent())
    {
        // Dividing cancels the parent's scale, which the engine multiplies back in. With
        // `_optimalScale` 1, a parent scale of 2, distance 4 and optimal distance 2, the local
        // scale is 0.5 * 2 = 1 and the world scale 2. Each parent component must be non-zero.
        const Engine::Vector3 parentScale = parent->LossyScale();
        base = Engine::Vector3(base.x / parentScale.x, base.y / parentScale.y, base.z / parentScale.z);
    }
    return base * (distance / _optimalScaleDistance);
}

} // namespace Tarn::Corvale::Input
