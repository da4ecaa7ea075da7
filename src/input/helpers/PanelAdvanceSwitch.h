#pragma once
// PanelAdvanceSwitch: fits a pair of forward and back gaze super switches to a flat panel mesh, so
// that looking at the larger part of the panel advances and looking at the smaller part goes back.
// Setting a panel re-parents the switch under it, sizes the two box colliders across the panel's
// width (the back region takes `_backRatio` of it at the maximum x edge), places the two indicator
// mounts beyond the edges and keeps both switches disabled for `_switchResetDelay` seconds, so a gaze
// already on the panel does not trigger at once. No panel hides the switch. The mesh is taken to be
// centred on its local origin.

#include "input/GazeSuperSwitch.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::Input
{

class PanelAdvanceSwitch : public Engine::Component
{
    TARN_OBJECT(PanelAdvanceSwitch, Engine::Component, "Tarn.Corvale.Input.PanelAdvanceSwitch")

public:
    /// Fits the switch to `panel`, or hides it for none.
    void SetPanel(Engine::MeshFilter* panel);
    void ClearPanel() { SetPanel(nullptr); }
    /// The editor command "Test": fits the switch to `_testPanel`.
    void Test();

    /// For switches built in code (before the created step).
    void Wire(Engine::BoxCollider* forward, Engine::Transform* forwardMount, Engine::BoxCollider* back,
              Engine::Transform* backMount)
    {
        _forward = forward;
        _forwardGazeMount = forwardMount;
        _back = back;
        _backGazeMount = backMount;
    }
    void SetLayout(Engine::Vector3 gazeOffset, Engine::Vector3 colliderPadPercent, float backRatio,
                   float switchResetDelay) noexcept
    {
        _gazeOffset = gazeOffset;
        _colliderPadPercent = colliderPadPercent;
        _backRatio = backRatio;
        _switchResetDelay = switchResetDelay;
    }

protected:
    void OnCreate() override;

private:
    Engine::Routine ResetAfterDelay();
    void ResetSwitches(bool setEnabled);

    Engine::Ref<Engine::BoxCollider> _forward;
    Engine::Ref<Engine::Transform> _forwardGazeMount;
    Engine::Ref<Engine::BoxCollider> _back;
    Engine::Ref<Engine::Transform> _backGazeMount;
    Engine::Vector3 _gazeOffset;
    Engine::Vector3 _colliderPadPercent = Engine::Vector3::One();
    float _backRatio = 0.25f;
    float _switchResetDelay = 0.5f;
    Engine::Ref<Engine::MeshFilter> _testPanel;

    Engine::Ref<Engine::Transform> _forwardT;
    Engine::Ref<Engine::Transform> _backT;
    Engine::Ref<GazeSuperSwitch> _forwardG;
    Engine::Ref<GazeSuperSwitch> _backG;
    Engine::RoutineHandle reset_;
};

} // namespace Tarn::Corvale::Input
