#pragma once
// WaitForDiscreteSwitchNode (menu "Wait for Discrete Switch"): waits until the discrete switch of
// its binder's target reaches the state `_target`.
//
// Enter first resets a disabled switch when `_resetIfInactive` is set. A switch already at
// `_target` moves the node on at once; otherwise the node listens to StateChanged, ignores moves to
// other states and moves on, inside the switch's move, at the first move to `_target`. A switch
// destroyed while the node waits is noticed at the next frame step: the node warns and moves on.
// Exit detaches the listener.

#include "entities/Binder.h"
#include "input/DiscreteSwitch.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/NodeListener.h"

#include <cstdint>
#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class WaitForDiscreteSwitchNode : public Plotweaver::VignetteData::VignetteNode, public IGazeTargets
{
    TARN_OBJECT(WaitForDiscreteSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForDiscreteSwitchNode")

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

    /// "{binder}\nState : {target}".
    std::string ToViewString() const;
    /// While waiting: the switch's object.
    void CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const override;

    /// The binder, shown by the editor.
    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool ResetIfInactive() const noexcept { return _resetIfInactive; }
    void SetResetIfInactive(bool reset) noexcept { _resetIfInactive = reset; }
    std::int32_t Target() const noexcept { return _target; }
    void SetTarget(std::int32_t target) noexcept { _target = target; }

    /// Whether the node listens to its switch.
    bool IsWaiting() const noexcept { return stateChanged_.IsAttached(); }

private:
    Binder _binder;
    bool _resetIfInactive = false;
    std::int32_t _target = 0;

    Engine::Ref<Input::DiscreteSwitch> _switch;
    NodeListener<int, int> stateChanged_;
    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
