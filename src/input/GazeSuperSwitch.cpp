/*
 * Turns a first look at a wide area into a pooled sub-switch that does the actual timing.
 * OnPointerEnter spawns it and passes the entered state down; progress and trigger come back up
 * through two listeners on its gaze switch. Every way out, whether a trigger, a reset or a plain
 * disable, runs through OnDisable, which leaves the pointer, drops the listeners and recycles the
 * instance, so the next enter spawns afresh.
 */
#include "input/GazeSuperSwitch.h"

#include "app/CorvaleApp.h"
#include "input/CorvaleInputModule.h"
#include "platform/math/Quaternion.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeSuperSwitch)
{
    type.Field("_subSwitchTemplate", &GazeSuperSwitch::_subSwitchTemplate)
        .Field("_subSwitchMount", &GazeSuperSwitch::_subSwitchMount)
        .Field("_switchTriggered", &GazeSuperSwitch::_switchTriggered)
        .Field("_switchProgress", &GazeSuperSwitch::_switchProgress)
        .Field("_icon", &GazeSuperSwitch::_icon)
        .Field("_iconAngle", &GazeSuperSwitch::_iconAngle)
        .Field("_bypassCameraSetup", &GazeSuperSwitch::_bypassCameraSetup)
        .Implements<Engine::IPointerEnterHandler>()
        .Implements<Engine::IPointerExitHandler>()
        .Implements<IContinuousSwitch>()
        .Implements<IVideo360PointerHandler>()
        .Implements<IVirtualPointerHandler>();
}

void GazeSuperSwitch::OnCreate()
{
    // Gathered once, so a collider added after creation is not switched with the rest.
    for (Engine::Collider* collider : GetComponents<Engine::Collider>())
        _colliders.emplace_back(collider);
}

void GazeSuperSwitch::OnEnable()
{
    SetCollidersEnabled(true);
}

void GazeSuperSwitch::OnDisable()
{
    if (_entered)
    {
        // Otherwise the pointer would still count this object as entered, and enabling it again
        // under the gaze would bring no fresh enter.
        if (CorvaleInputModule* input = AppInputModule())
            input->RemoveFromPointerEnter(&GetSceneObject());
        // Must come before RemoveSubSwitch, while the sub-switch can still be told that the gaze
        // has left.
        SetEntered(false);
    }
    RemoveSubSwitch();
    SetCollidersEnabled(false);
}

void GazeSuperSwitch::OnPointerEnter(Engine::PointerEventData*)
{
    // Spawning comes first so that SetEntered(true) reaches the new instance. A return after an
    // exit finds the old instance and reuses it.
    if (!_subSwitchInstance)
        InstantiateSubSwitch();
    SetEntered(true);
}

void GazeSuperSwitch::OnPointerExit(Engine::PointerEventData*)
{
    SetEntered(false);
}

void GazeSuperSwitch::SetEntered(bool entered)
{
    if (entered == _entered)
        return;
    _entered = entered;
    if (GazeSubSwitch* sub = _subSwitchInstance.GetIfPresent())
        sub->SetSuperSwitchEntered(entered);
    if (entered)
        SetCollidersEnabled(false);
}

void GazeSuperSwitch::SetIcon(Engine::Sprite* icon)
{
    _icon = icon;
    if (GazeSubSwitch* sub = _subSwitchInstance.GetIfPresent())
        if (UI::GazeSwitchUI* ui = sub->UI())
            ui->SetIcon(icon);
}

bool GazeSuperSwitch::Triggered() const
{
    GazeSubSwitch* sub = _subSwitchInstance.GetIfPresent();
    GazeSwitch* gazeSwitch = sub != nullptr ? sub->GetGazeSwitch() : nullptr;
    return gazeSwitch != nullptr && gazeSwitch->Triggered();
}

void GazeSuperSwitch::SwitchReset(bool setEnabled)
{
    SetEnabled(false);
    SetEnabled(setEnabled);
}

void GazeSuperSwitch::InstantiateSubSwitch()
{
    Pooling::PoolManager* pool = AppPool();
    if (pool == nullptr || !_subSwitchTemplate)
        return;
    Engine::SceneObject* spawned =
        pool->Spawn(_subSwitchTemplate.Get(), Engine::Vector3::Zero(), Engine::Quaternion(0, 0, 0, 0), nullptr);
    if (spawned == nullptr)
        return;
    auto* sub = spawned->GetComponent<GazeSubSwitch>();
    if (sub == nullptr)
    {
        GazeSwitch::Log().Warning(this, "The sub-switch template {0} has no GazeSubSwitch.",
                                  _subSwitchTemplate.Get()->Name());
        pool->Recycle(spawned);
        return;
    }
    // An instance back from its pool was disabled when it was taken back; enabling it runs its
    // enabled steps, as a fresh instance ran them while it was made.
    sub->SetEnabled(true);
    if (UI::GazeSwitchUI* ui = sub->UI())
    {
        ui->SetIcon(_icon.GetIfPresent());
        // SetIconAngle only stores its value, so a later change shows at the next spawn, unlike
        // SetIcon.
        ui->SetIconAngle(_iconAngle);
    }
    sub->GetTransform().SetParent(_subSwitchMount.GetIfPresent(), false);
    sub->SetBypassCameraSetup(_bypassCameraSetup);

    // The early returns above leave this empty, which Triggered reads as not triggered.
    _subSwitchInstance = sub;
    if (GazeSwitch* gazeSwitch = sub->GetGazeSwitch())
    {
        listenedSwitch_ = gazeSwitch;
        triggeredListener_ = gazeSwitch->SwitchTriggered().AddListener([this] { OnSubSwitchTriggered(); });
        // Values pass unclamped: at 0.98, a fill rate of 0.5 and a 0.1 second frame give 1.03. The
        // exact 1 that Complete reports after its trigger is not passed on, as this listener is
        // gone by then.
        progressListener_ =
            gazeSwitch->SwitchProgress().AddListener([this](float progress) { _switchProgress.Invoke(progress); });
    }
}

void GazeSuperSwitch::OnSubSwitchTriggered()
{
    // Disabling first lets a listener call SwitchReset(true) and have it last. This runs inside
    // the gaze switch's Complete, which sees its enabled flag changed and starts no new routine.
    SetEnabled(false);
    _switchTriggered.Invoke();
}

void GazeSuperSwitch::RemoveSubSwitch()
{
    if (GazeSwitch* gazeSwitch = listenedSwitch_.GetIfPresent())
    {
        // A pooled instance may be spawned for another owner, whose trigger must not reach this
        // switch.
        gazeSwitch->SwitchTriggered().RemoveListener(triggeredListener_);
        gazeSwitch->SwitchProgress().RemoveListener(progressListener_);
    }
    listenedSwitch_.Reset();
    triggeredListener_ = {};
    progressListener_ = {};

    GazeSubSwitch* sub = _subSwitchInstance.GetIfPresent();
    // Cleared before the disabling below, so code called from there already finds no sub-switch.
    _subSwitchInstance.Reset();
    if (sub == nullptr)
        return;
    // A pool may keep parked instances active: disabling the sub-switch and its gaze switch stops
    // their routines and pulse before it goes back, so nothing of it runs in the pool. The next spawn
    // enables it again.
    if (GazeSwitch* gazeSwitch = sub->GetGazeSwitch())
        gazeSwitch->SetEnabled(false);
    sub->SetEnabled(false);
    if (Pooling::PoolManager* pool = AppPool())
        pool->Recycle(sub);
}

void GazeSuperSwitch::SetCollidersEnabled(bool enabled)
{
    for (const auto& collider : _colliders)
        if (Engine::Collider* live = collider.GetIfPresent())
            live->SetEnabled(enabled);
}

void GazeSuperSwitch::Reset()
{
    Engine::Transform* mount = GetTransform().Find("Gaze Mount");
    if (mount == nullptr)
        mount = GetTransform().Find("Gaze Sub Mount");
    _subSwitchMount = mount != nullptr ? mount : &GetTransform();
}

} // namespace Tarn::Corvale::Input
