#pragma once
// RandomChoiceNode (menu "Random"): moves on at once to a child drawn uniformly from the engine's
// random source, or to its hardwired output. A tool may install a chooser that decides in place of
// the draw (to play every output in turn); hardwiring still wins over it.

#include "story/graph/VignetteNode.h"

#include <functional>

namespace Tarn::Plotweaver::Nodes
{

class RandomChoiceNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(RandomChoiceNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.RandomChoiceNode")

public:
    /// Returns the output to take, from 0 to `outputs` - 1.
    using Chooser = std::function<int(const RandomChoiceNode& node, int outputs)>;
    /// While set, every entered node with children asks it instead of drawing (frame thread only).
    /// Looking ahead still draws. An empty chooser restores the draw.
    static void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }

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

    static inline Chooser chooser_;
};

} // namespace Tarn::Plotweaver::Nodes
