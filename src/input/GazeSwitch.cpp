#include "input/GazeSwitch.h"

#include "app/CorvaleApp.h"
#include "app/TarnRoutine.h"
#include "core/NotifyManager.h"
#include "input/CorvaleInputModule.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeSwitch)
{
    type.Field("_switchTriggered", &GazeSwitch::_switchTriggered)
        .Field("_switchUnTriggered", &GazeSwitch::_switchUnTriggered)
        .Field("_switchDrained", &GazeSwitch::_switchDrained)
        .Field("_switchProgress", &GazeSwitch::_switchProgress)
        .Field("_switchReset", &GazeSwitch::_switchReset)
        .Field("_initialFillDelay", &GazeSwitch::_initialFillDelay)
        .Field("_fillDelay", &GazeSwitch::_fillDelay)
        .Field("_fillRate", &GazeSwitch::_fillRate)
        .Field("_drainRate", &GazeSwitch::_drainRate)
        .Field("_drainDelay", &GazeSwitch::_drainDelay)
        .Field("_behaviorOnTrigger", &GazeSwitch::_behaviorOnTrigger)
        .Field("_deactivateOnTrigger", &GazeSwitch::_deactivateOnTrigger)
        .Field("_resetDelay", &GazeSwitch::_resetDelay)
        .Field("_uiTemplate", &GazeSwitch::_uiTemplate)
        .Field("_uiMount", &GazeSwitch::_uiMount)
        .Field("_ignoreClick", &GazeSwitch::_ignoreClick)
        .Implements<Engine::IPointerEnterHandler>()
        .Implements<Engine::IPointerExitHandler>()
        .Implements<Engine::IPointerClickHandler>()
        .Implements<IContinuousSwitch>()
        .Implements<IPointerHighlightHandler>()
        .Implements<IVideo360PointerHandler>()
        .Implements<IVirtualPointerHandler>();
}

namespace
{
// The indicator goes back to its pool a moment after it is released, so it shows its last state
// for the rest of the frame.
constexpr float RecycleDelay = 0.01f;

} // namespace

const Core::Notify& GazeSwitch::Log()
{
    return Core::LoggerOf<GazeSwitch>();
}

void GazeSwitch::OnCreate()
{
    for (Engine::Collider* collider : GetComponents<Engine::Collider>())
        _colliders.emplace_back(collider);
}

void GazeSwitch::OnEnable()
{
    _oneTimeFillDelay = _initialFillDelay;
    SetCollidersEnabled(true);
}

void GazeSwitch::OnDisable()
{
    // Routines outlive a mere disable; a disabled switch must neither fill on, nor trigger (which
    // would enable it again), nor spawn an indicator.
    TarnRoutine::HaltRoutine(*this, routine_);
    if (_entered)
    {
        if (CorvaleInputModule* input = AppInputModule())
            input->RemoveFromPointerEnter(&GetSceneObject());
        // The component is no longer live, so this only records the value.
        SetEntered(false);
    }
    ReleaseUI();
    SetCollidersEnabled(false);
}

void GazeSwitch::OnPointerEnter(Engine::PointerEventData*)
{
    SetEntered(true);
}

void GazeSwitch::OnPointerExit(Engine::PointerEventData*)
{
    SetEntered(false);
}

void GazeSwitch::OnPointerClick(Engine::PointerEventData*)
{
    if (!_ignoreClick && _entered)
        Complete();
}

void GazeSwitch::SetEntered(bool entered)
{
    if (entered == _entered)
        return;
    _entered = entered;
    if (!IsActiveAndEnabled())
        return;
    if (entered)
    {
        if (Engine::Mathf::Approximately(_amount, 1))
            TarnRoutine::HaltRoutine(*this, routine_);
        else
            TarnRoutine::ReplaceRoutine(*this, routine_, FillRoutine());
    }
    else
    {
        if (Engine::Mathf::Approximately(_amount, 0))
            TarnRoutine::HaltRoutine(*this, routine_);
        else
            TarnRoutine::ReplaceRoutine(*this, routine_, DrainRoutine());
    }
}

Engine::Routine GazeSwitch::FillRoutine()
{
    while (_oneTimeFillDelay > 0)
    {
        _oneTimeFillDelay -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    if (_fillDelay > 0)
        co_await Engine::Seconds(_fillDelay);
    while (true)
    {
        if (_amount >= 1)
        {
            // Cleared before the trigger, which may start the next fill in this handle.
            routine_.Reset();
            Complete();
            co_return;
        }
        _amount += _fillRate * Engine::Time::DeltaTime();
        UpdateUI(true);
        _switchProgress.Invoke(_amount);
        co_await Engine::NextFrame();
    }
}

Engine::Routine GazeSwitch::DrainRoutine()
{
    if (_drainDelay > 0)
        co_await Engine::Seconds(_drainDelay);
    while (_amount > 0)
    {
        _amount -= _drainRate * Engine::Time::DeltaTime();
        UpdateUI(true);
        _switchProgress.Invoke(_amount);
        if (triggered_)
        {
            triggered_ = false;
            _switchUnTriggered.Invoke();
        }
        co_await Engine::NextFrame();
    }
    // Cleared before the hook, whose listeners may start a new routine in this handle.
    routine_.Reset();
    _switchDrained.Invoke();
    ReleaseUI();
}

void GazeSwitch::Complete()
{
    TarnRoutine::HaltRoutine(*this, routine_);
    const bool enabledBefore = Enabled();
    _switchTriggered.Invoke();
    triggered_ = true;
    if (!Engine::Mathf::Approximately(_amount, 1))
        SetAmount(1);
    // A listener that disabled (or enabled) the switch has the last word: a story step that resets
    // the switch to disabled must not see it come back on.
    if (Enabled() == enabledBefore)
        SetEnabled(!_deactivateOnTrigger);
    ReleaseUI();
    if (_behaviorOnTrigger == TriggeredBehavior::Reset)
    {
        _amount = 0;
        triggered_ = false;
        _switchProgress.Invoke(0);
    }
    // A listener of SwitchTriggered may have parked the switch in its pool (its object inactive) while
    // the component stays enabled; no routine may start then.
    if (!IsActiveAndEnabled())
        return;
    _oneTimeFillDelay = _resetDelay;
    if (_entered)
    {
        if (!Engine::Mathf::Approximately(_amount, 1))
            TarnRoutine::ReplaceRoutine(*this, routine_, FillRoutine());
    }
    else if (!Engine::Mathf::Approximately(_amount, 0))
    {
        TarnRoutine::ReplaceRoutine(*this, routine_, DrainRoutine());
    }
}

void GazeSwitch::GazeReset(bool setEnabled)
{
    _amount = 0;
    triggered_ = false;
    _switchProgress.Invoke(0);
    UpdateUI(false);
    SetEnabled(setEnabled);
    _switchReset.Invoke();
}

void GazeSwitch::SetAmount(float amount)
{
    _amount = amount;
    _switchProgress.Invoke(amount);
}

void GazeSwitch::SetUIInstance(UI::GazeSwitchUI* uiInstance)
{
    if (_uiWasInstanced)
    {
        Log().Warning(this, "Attempting to set uiInstance manually but was already instanced by the GazeSwitch.");
        // The spawned indicator would otherwise stay out of its pool for good.
        ReleaseUI();
    }
    _uiInstance = uiInstance;
    _uiWasInstanced = false;
}

void GazeSwitch::UpdateUI(bool maySpawn)
{
    if (!_uiInstance && maySpawn && _uiTemplate)
        SpawnUI();
    if (UI::GazeSwitchUI* ui = _uiInstance.GetIfPresent())
        ui->SetProgress(_amount);
}

void GazeSwitch::SpawnUI()
{
    Pooling::PoolManager* pool = AppPool();
    if (pool == nullptr)
        return;
    Engine::SceneObject* spawned =
        pool->Spawn(_uiTemplate.GetIfPresent(), Engine::Vector3::Zero(), Engine::Quaternion(0, 0, 0, 0), nullptr);
    if (spawned == nullptr)
        return;
    auto* ui = spawned->GetComponent<UI::GazeSwitchUI>();
    if (ui == nullptr)
    {
        Log().Warning(this, "The indicator template {0} has no GazeSwitchUI.", _uiTemplate.Get()->Name());
        pool->Recycle(spawned);
        return;
    }
    Engine::Transform& transform = ui->GetTransform();
    transform.SetParent(_uiMount.GetIfPresent(), false);
    // Looking away from the camera along the camera-to-indicator line shows the front to the camera.
    if (Engine::Transform* camera = CorvaleApp::App()->MainCamera())
        transform.LookAt(transform.Position() * 2.0f - camera->Position());
    _uiInstance = ui;
    _uiWasInstanced = true;
}

void GazeSwitch::ReleaseUI()
{
    // An indicator handed over with SetUIInstance belongs to someone else and stays in use.
    if (!_uiWasInstanced)
        return;
    if (UI::GazeSwitchUI* ui = _uiInstance.GetIfPresent())
        if (Pooling::PoolManager* pool = AppPool())
            pool->RecycleDelayed(ui, RecycleDelay);
    _uiInstance.Reset();
    _uiWasInstanced = false;
}

void GazeSwitch::SetCollidersEnabled(bool enabled)
{
    for (const auto& collider : _colliders)
        if (Engine::Collider* live = collider.GetIfPresent())
            live->SetEnabled(enabled);
}

void GazeSwitch::Reset()
{
    Engine::Transform* mount = GetTransform().Find("Gaze Mount");
    _uiMount = mount != nullptr ? mount : &GetTransform();
}

} // namespace Tarn::Corvale::Input
