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
#include "story/nodes/GazeTargets.h"
#include "story/nodes/WaitingNode.h"

#include <cstdint>
#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class WaitForDiscreteSwitchNode : public WaitingNode<int, int>, public IGazeTargets
{
    TARN_OBJECT(WaitForDiscreteSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForDiscreteSwitchNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    WaitForDiscreteSwitchNode() : WaitingNode("DiscreteSwitch destroyed while waiting") {}

    void Enter(const std::any& input) override;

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

private:
    Binder _binder;
    bool _resetIfInactive = false;
    std::int32_t _target = 0;

    Engine::Ref<Input::DiscreteSwitch> _switch;
};

} // namespace Tarn::Corvale::Vignette::Data
