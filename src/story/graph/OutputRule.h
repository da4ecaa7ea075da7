#pragma once
// OutputRule: how many outputs (children) a node kind has. Node kinds hand one out from
// VignetteNode::GetOutputRule(); the editor draws one pin per allowed output and the child-count
// check compares Children against it.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Tarn::Plotweaver::VignetteData
{

class OutputRule
{
public:
    enum class RuleType : std::int32_t
    {
        /// At most one output.
        Passthrough = 0,
        /// Exactly Value() outputs.
        Static = 1,
        /// Any number; the author adds outputs as needed.
        Variable = 2,
    };
    TARN_NESTED_ENUM(RuleType, "Tarn.Plotweaver.VignetteData.OutputRule.RuleType", Passthrough, Static, Variable)

    /// One shared rule each.
    static const OutputRule& Passthrough();
    static const OutputRule& Variable();
    /// Exactly `value` outputs.
    static OutputRule Static(int value) { return OutputRule(RuleType::Static, value); }

    RuleType Rule() const noexcept { return rule_; }
    /// The number of outputs for Static; 0 otherwise.
    int Value() const noexcept { return value_; }

private:
    OutputRule(RuleType rule, int value) noexcept : rule_(rule), value_(value) {}

    RuleType rule_;
    int value_;
};

} // namespace Tarn::Plotweaver::VignetteData
