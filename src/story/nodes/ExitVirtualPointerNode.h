#pragma once
// ExitVirtualPointerNode (menu "Exit Virtual Pointer Node"): ends the simulated gaze of the
// application's virtual pointer (its current target receives an exit) and moves on at once. Without
// a virtual pointer the node logs an error and moves on.
//
// ExitVideo360PointerNode is the older name of the same node, kept so that stored graphs that use it
// load and behave as before. It has no menu entry and carries an ObsoleteAttribute for the authoring
// tool.

#include "entities/Binder.h"
#include "platform/core/TypeInfo.h"
#include "story/graph/VignetteNode.h"

#include <string>
#include <string_view>

namespace Tarn::Corvale::Vignette::Data
{

/// Marks a node kind that authors should no longer use; `Message` says what to use instead. Not
/// inherited.
class ObsoleteAttribute : public Engine::Attribute
{
public:
    explicit ObsoleteAttribute(std::string message) : Message(std::move(message)) { Inherited = false; }
    std::string Message;
};

class ExitVirtualPointerNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(ExitVirtualPointerNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.ExitVirtualPointerNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// Stored with the node for older graphs; the node does not use it.
    const Binder& GetBinder() const noexcept { return binder; }

private:
    Binder binder;
};

class ExitVideo360PointerNode : public ExitVirtualPointerNode
{
    TARN_OBJECT(ExitVideo360PointerNode, ExitVirtualPointerNode, "Tarn.Corvale.Vignette.Data.ExitVideo360PointerNode")

public:
    static constexpr std::string_view DEPRECATION_NOTE =
        "ExitVideo360PointerNode has been deprecated. Use ExitVirtualPointerNode instead.";
};

} // namespace Tarn::Corvale::Vignette::Data
