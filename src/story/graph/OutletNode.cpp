/*
 * Ends the graph it sits in and carries the name and order that a subgraph node turns into an
 * output.
 */
#include "story/graph/OutletNode.h"

#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Plotweaver::Nodes
{

TARN_DEFINE_TYPE(OutletNode)
{
    type.Field("OutletName", &OutletNode::OutletName)
        .Field("Order", &OutletNode::Order)
        .Attribute(VignetteData::NodeMenuAttribute("State/Outlet"))
        .Attribute(
            VignetteData::NodeHelpAttribute("Defines a named output for a graph that will be used as a subgraph."));
}

void OutletNode::Enter(const std::any&)
{
    Skip();
}

Graph::ContentValidation OutletNode::Validate()
{
    Graph::ContentValidation validation = VignetteNode::Validate();
    // Only a warning, because SubgraphNode maps outlets to outputs by NodeID; the name does not
    // affect which output is taken.
    if (OutletName.empty())
        validation.Warning(this, "(ID:{0}) Outlet has no name", NodeID);
    return validation;
}

} // namespace Tarn::Plotweaver::Nodes
