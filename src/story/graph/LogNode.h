#pragma once
// LogNode (menu "Log"): writes its message to the engine log at information level and moves on.

#include "story/graph/VignetteNode.h"

#include <string>

namespace Tarn::Plotweaver::Nodes
{

class LogNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(LogNode, VignetteData::VignetteNode, "Tarn.Plotweaver.Nodes.LogNode")

public:
    /// Text to output to the console when the node is entered.
    std::string Message;

    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Passthrough(); }
    void Enter(const std::any& input) override;
    /// Base checks, and a warning for an empty message.
    Graph::ContentValidation Validate() override;
};

} // namespace Tarn::Plotweaver::Nodes
