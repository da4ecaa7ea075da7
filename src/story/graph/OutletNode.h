#pragma once
// OutletNode (menu "State/Outlet"): a named exit of a graph used as a subgraph. It has no outputs,
// so entering it ends its graph; a subgraph node then leaves through the output of this outlet.

#include "story/graph/VignetteNode.h"

#include <string>

namespace Tarn::Plotweaver::Nodes
{

class OutletNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(OutletNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.OutletNode")

public:
    /// Label of the output this outlet adds to a subgraph node.
    std::string OutletName;
    /// Position among the outlets; lower comes first.
    int Order = 0;

    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Static(0); }
    void Enter(const std::any& input) override;
    /// Base checks, and a warning for an empty name.
    Graph::ContentValidation Validate() override;
};

} // namespace Tarn::Plotweaver::Nodes
