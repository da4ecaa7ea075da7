#pragma once
// WaitForContinuousSwitchNode (menu "Wait for Continuous Switch"): waits until the continuous switch
// (gaze switch, super switch, head orientation switch ...) of its binder's target triggers.
//
// Enter first resets and enables a disabled switch when `_resetIfInactive` is set. A switch that has
// triggered already moves the node on at once; otherwise the node listens to SwitchTriggered and moves
// on inside the switch's trigger. A switch destroyed while the node waits is noticed at the next
// frame step: the node warns and moves on. Exit detaches the listener.

#include "entities/Binder.h"
#include "input/IContinuousSwitch.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/WaitingNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class WaitForContinuousSwitchNode : public WaitingNode<>, public IGazeTargets
{
    TARN_OBJECT(WaitForContinuousSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForContinuousSwitchNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    WaitForContinuousSwitchNode() : WaitingNode("IContinuousSwitch destroyed while waiting") {}

    void Enter(const std::any& input) override;

    /// While waiting: the spawned sub-switch of a super switch (the thing to look at now), then the
    /// switch's own object.
    void CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const override;

    /// The binder, shown by the editor.
    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool ResetIfInactive() const noexcept { return _resetIfInactive; }
    void SetResetIfInactive(bool reset) noexcept { _resetIfInactive = reset; }

private:
    Binder _binder;
    bool _resetIfInactive = false;

    Engine::Ref<Input::IContinuousSwitch> _switch;
};

} // namespace Tarn::Corvale::Vignette::Data
