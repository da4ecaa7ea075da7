#pragma once
// EnterGazeSuperSwitchNode (menu "Enter Gaze Super Switch"): enters the super switch of its binder's
// target with the application's virtual pointer (which spawns its sub-switch), then enters the gaze
// switch of that sub-switch, clicks it as well when `sendClick` is set, and moves on at once.
//
// A target without a super switch is reported as an error; a super switch that made no sub-switch
// (no template, no pool) as a warning, with the pointer left on the super switch. The node moves on
// in both cases.

#include "entities/Binder.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

namespace Tarn::Corvale::Vignette::Data
{

class EnterGazeSuperSwitchNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(EnterGazeSuperSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.EnterGazeSuperSwitchNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;
    /// Idempotent.
    std::any Exit() override;

    const Binder& GetBinder() const noexcept { return binder; }
    void SetBinder(Binder value) { binder = std::move(value); }
    bool SendClick() const noexcept { return sendClick; }
    void SetSendClick(bool value) noexcept { sendClick = value; }

private:
    Binder binder;
    bool sendClick = false;

    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
