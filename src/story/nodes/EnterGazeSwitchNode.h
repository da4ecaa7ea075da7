#pragma once
// EnterGazeSwitchNode (menu "Enter Gaze Switch"): puts the application's virtual pointer on the
// pointer handler of its binder's target, so the switch there behaves as if the user looked at it
// until the pointer moves elsewhere; then moves on at once. A target without a handler only takes
// the pointer off its current target. Everything runs inside Enter; the handler's own reactions
// (a fill step, a trigger) run inside the pointer call.

#include "entities/Binder.h"
#include "input/IVirtualPointerHandler.h"
#include "input/VirtualPointer.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

namespace Tarn::Corvale::Vignette::Data
{

class EnterGazeSwitchNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(EnterGazeSwitchNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.EnterGazeSwitchNode")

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

    /// The application's virtual pointer. Without one: logs "Unable to find VirtualPointer." with
    /// `node` as context, leaves `node` through Skip() and returns null.
    static Input::VirtualPointer* PointerOrSkip(Plotweaver::VignetteData::VignetteNode& node);

protected:
    /// Enters the handler, clicks it as well when `click`, then moves on.
    void Point(bool click);

private:
    Binder binder;

    NodeVisits visits_;
};

} // namespace Tarn::Corvale::Vignette::Data
