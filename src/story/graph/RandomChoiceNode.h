#pragma once
// RandomChoiceNode (menu "Random"): moves on at once to a child drawn uniformly from the engine's
// random source, or to its hardwired output.

#include "story/graph/VignetteNode.h"

namespace Tarn::Plotweaver::Nodes
{

class RandomChoiceNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(RandomChoiceNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.RandomChoiceNode")

public:
    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Variable(); }
    /// Without children it ends the graph; an unconnected output ends it too.
    void Enter(const std::any& input) override;

    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }
    /// The answer of a child chosen as in Enter (drawn anew, so it may differ from the later visit
    /// unless hardwired); none without children.
    std::any LookaheadFor(const Engine::TypeInfo& type) override;

private:
    // -1 without children; the hardwired output; otherwise a draw from 0 to the child count - 1.
    int GetNextChildIndex() const;
};

} // namespace Tarn::Plotweaver::Nodes
