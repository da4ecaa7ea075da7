#pragma once
// ControlDiscreteSwitchNode (menu "Control Discrete Switch"): moves the discrete switch of its
// binder's target once, then moves on at once. `_jump` jumps to `_jumpValue` (and wins over
// `_decrement`); otherwise `_decrement` steps down, else the switch steps up. The switch's hooks
// run inside the move.

#include "entities/Binder.h"
#include "input/DiscreteSwitch.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

#include <cstdint>
#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class ControlDiscreteSwitchNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(ControlDiscreteSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.ControlDiscreteSwitchNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;
    /// Idempotent.
    std::any Exit() override;

    /// "{binder}\nJump -> {value}", "{binder}\nDecrement" or "{binder}\nIncrement".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }
    bool Decrement() const noexcept { return _decrement; }
    void SetDecrement(bool decrement) noexcept { _decrement = decrement; }
    bool Jump() const noexcept { return _jump; }
    void SetJump(bool jump) noexcept { _jump = jump; }
    std::int32_t JumpValue() const noexcept { return _jumpValue; }
    void SetJumpValue(std::int32_t jumpValue) noexcept { _jumpValue = jumpValue; }

private:
    Binder _binder;
    bool _decrement = false;
    bool _jump = false;
    std::int32_t _jumpValue = 0;

    Engine::Ref<Input::DiscreteSwitch> _switch;
    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
