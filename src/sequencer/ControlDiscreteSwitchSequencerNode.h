#pragma once
// ControlDiscreteSwitchSequencerNode (menu "Control Discrete Switch"): at its moment, steps the
// target's DiscreteSwitch: a jump to `_jumpValue` (`_jump`), else one step down (`_decrement`) or up.
// A target without a DiscreteSwitch raises NullReferenceException (the track reports the clip).

#include "sequencer/InstantBindNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class ControlDiscreteSwitchSequencerNode : public InstantBindNode
{
    TARN_OBJECT(ControlDiscreteSwitchSequencerNode, InstantBindNode,
                "Tarn.Corvale.Sequencer.Data.ControlDiscreteSwitchSequencerNode")

public:
    bool Decrement() const noexcept { return _decrement; }
    bool Jump() const noexcept { return _jump; }
    int JumpValue() const noexcept { return _jumpValue; }
    void SetDecrement(bool decrement) noexcept { _decrement = decrement; }
    void SetJump(bool jump, int value) noexcept
    {
        _jump = jump;
        _jumpValue = value;
    }

    void PerformInstantAction() override;
    /// "Jump -> {value}", "Decrement" or "Increment".
    std::string ToViewString() const override;

private:
    bool _decrement = false;
    bool _jump = false;
    int _jumpValue = 0;
};

} // namespace Tarn::Corvale::Sequencer::Data
