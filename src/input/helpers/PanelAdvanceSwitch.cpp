/*
 * Splits a panel's width between two box colliders and holds their gaze switches off for a moment
 * after each change of panel. The created step caches each collider's transform and switch;
 * SetPanel then uses these to lay everything out from the mesh bounds and starts the delayed reset
 * that enables the switches. Colliders, mounts and switches are each optional and are skipped when
 * absent.
 */
#include "input/helpers/PanelAdvanceSwitch.h"

#include "app/TarnRoutine.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(PanelAdvanceSwitch)
{
    type.Field("_forward", &PanelAdvanceSwitch::_forward)
        .Field("_forwardGazeMount", &PanelAdvanceSwitch::_forwardGazeMount)
        .Field("_back", &PanelAdvanceSwitch::_back)
        .Field("_backGazeMount", &PanelAdvanceSwitch::_backGazeMount)
        .Field("_gazeOffset", &PanelAdvanceSwitch::_gazeOffset)
        .Field("_colliderPadPercent", &PanelAdvanceSwitch::_colliderPadPercent)
        .Field("_backRatio", &PanelAdvanceSwitch::_backRatio)
        .Field("_switchResetDelay", &PanelAdvanceSwitch::_switchResetDelay)
        .Field("_testPanel", &PanelAdvanceSwitch::_testPanel)
        .Method("Test", &PanelAdvanceSwitch::Test)
        .Method("SetPanel", &PanelAdvanceSwitch::SetPanel)
        .Method("ClearPanel", &PanelAdvanceSwitch::ClearPanel);
}

void PanelAdvanceSwitch::OnCreate()
{
    if (Engine::BoxCollider* forward = _forward.GetIfPresent())
    {
        _forwardT = &forward->GetTransform();
        _forwardG = forward->GetComponent<GazeSuperSwitch>();
    }
    if (Engine::BoxCollider* back = _back.GetIfPresent())
    {
        _backT = &back->GetTransform();
        _backG = back->GetComponent<GazeSuperSwitch>();
    }
}

void PanelAdvanceSwitch::Test()
{
    // Repeats the lookups, so the command also works when the created step has not run.
    OnCreate();
    SetPanel(_testPanel.GetIfPresent());
}

void PanelAdvanceSwitch::ResetSwitches(bool setEnabled)
{
    if (GazeSuperSwitch* forward = _forwardG.GetIfPresent())
        forward->SwitchReset(setEnabled);
    if (GazeSuperSwitch* back = _backG.GetIfPresent())
        back->SwitchReset(setEnabled);
}

void PanelAdvanceSwitch::SetPanel(Engine::MeshFilter* panel)
{
    const Engine::Mesh* mesh = panel != nullptr ? panel->SharedMesh() : nullptr;
    if (mesh == nullptr)
    {
        // Deactivating the object also ends a pending delayed reset.
        GetSceneObject().SetActive(false);
        return;
    }
    // Must come before the reset routine is started below, because a routine cannot start on an
    // inactive object.
    GetSceneObject().SetActive(true);
    ResetSwitches(false);

    const Engine::Bounds bounds = mesh->GetBounds();
    const Engine::Vector3 size = bounds.size();
    const Engine::Vector3 extents = bounds.extents;
    const Engine::Vector3 pad = _colliderPadPercent;
    const float r = _backRatio;
    GetTransform().SetParent(&panel->GetTransform(), false);

    if (Engine::BoxCollider* forward = _forward.GetIfPresent())
    {
        // For a width of 4, ratio 0.25 and padding 1, forward is 3 wide and centred at 1.5 - 2 =
        // -0.5, covering -2 to 1. Back is 1 wide and centred at 2 - 0.5 = 1.5, covering 1 to 2.
        // Padding scales sizes and centres alike, so the two still meet without a gap.
        forward->SetSize({size.x * (1 - r) * pad.x, size.y * pad.y, size.z * pad.z});
        if (Engine::Transform* forwardT = _forwardT.GetIfPresent())
            forwardT->SetLocalPosition({forward->Size().x * 0.5f - extents.x * pad.x, 0, 0});
    }
    if (Engine::BoxCollider* back = _back.GetIfPresent())
    {
        back->SetSize({size.x * r * pad.x, size.y * pad.y, size.z * pad.z});
        if (Engine::Transform* backT = _backT.GetIfPresent())
            backT->SetLocalPosition({pad.x * extents.x - back->Size().x * 0.5f, 0, 0});
    }
    // The mounts sit `_gazeOffset` world units beyond the edges, whatever the panel's scale.
    const float k = GetTransform().LossyScale().x;
    // At a panel scale of 2, an offset of 0.1 becomes 0.05 locally, which the scale turns back
    // into 0.1. It is subtracted here and added for the back mount, so one setting pushes both
    // outwards.
    if (Engine::Transform* mount = _forwardGazeMount.GetIfPresent())
        mount->SetLocalPosition(Engine::Vector3(bounds.min().x, 0, 0) - _gazeOffset / k);
    if (Engine::Transform* mount = _backGazeMount.GetIfPresent())
        mount->SetLocalPosition(Engine::Vector3(bounds.max().x, 0, 0) + _gazeOffset / k);

    // Replacing the pending reset restarts the delay, so an earlier panel's timer cannot enable
    // the switches too soon.
    TarnRoutine::ReplaceRoutine(*this, reset_, ResetAfterDelay());
}

Engine::Routine PanelAdvanceSwitch::ResetAfterDelay()
{
    co_await Engine::Seconds(_switchResetDelay);
    ResetSwitches(true);
}

} // namespace Tarn::Corvale::Input
