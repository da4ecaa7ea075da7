/*
 * Keeps the two rules that need no number as function-local statics, built on first use and
 * returned by reference.
 */
#include "story/graph/OutputRule.h"

namespace Tarn::Plotweaver::VignetteData
{

const OutputRule& OutputRule::Passthrough()
{
    static const OutputRule rule(RuleType::Passthrough, 0);
    return rule;
}

const OutputRule& OutputRule::Variable()
{
    static const OutputRule rule(RuleType::Variable, 0);
    return rule;
}

} // namespace Tarn::Plotweaver::VignetteData
