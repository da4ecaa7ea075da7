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
#include "story/graph/VignetteNode.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/NodeListener.h"

namespace Tarn::Corvale::Vignette::Data
{

class WaitForContinuousSwitchNode : public Plotweaver::VignetteData::VignetteNode, public IGazeTargets
{
    TARN_OBJECT(WaitForContinuousSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForContinuousSwitchNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override;
    /// Moves on with a warning when the switch is gone.
    void Update() override;
    /// Detaches the listener. Idempotent.
    std::any Exit() override;

    /// While waiting: the spawned sub-switch of a super switch (the thing to look at now), then the
    /// switch's own object.
    void CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const override;

    /// The binder, shown by the editor.
    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool ResetIfInactive() const noexcept { return _resetIfInactive; }
    void SetResetIfInactive(bool reset) noexcept { _resetIfInactive = reset; }

    /// Whether the node listens to its switch.
    bool IsWaiting() const noexcept { return triggered_.IsAttached(); }

private:
    Binder _binder;
    bool _resetIfInactive = false;

    Engine::Ref<Input::IContinuousSwitch> _switch;
    NodeListener<> triggered_;
    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
