#pragma once
// JumpNode (menu "Jump"): a connector with no effect; it moves on to its only child at once.

#include "story/graph/VignetteNode.h"

namespace Tarn::Plotweaver::Nodes
{

class JumpNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(JumpNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.JumpNode")

public:
    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Static(1); }
    /// Skip(): moves to the child, ends the graph when unconnected, stays when it has several.
    void Enter(const std::any& input) override;

    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }
    /// The child's answer; VignetteDataException when it does not have exactly one child.
    std::any LookaheadFor(const Engine::TypeInfo& type) override;
};

} // namespace Tarn::Plotweaver::Nodes
