#pragma once
// WaitForTweenNode (menu "Wait for Tweens"): waits until every tween on its binder's target is
// complete.
//
// Enter attaches a listener to the Completed hook of each tween that is not complete yet, and moves
// on at once when there is none. Each listener detaches itself when it fires; the last one moves
// the node on, inside the call that completed its tween. A tween destroyed while the node waits is
// noticed at the next frame step: the node warns and moves on. Exit detaches what is still attached.

#include "animation/TweenBase.h"
#include "entities/Binder.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

class WaitForTweenNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(WaitForTweenNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.WaitForTweenNode")

public:
    using Binder = Corvale::Data::Entities::Binder;
    using TweenBase = Animation::TweenBase;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override;
    /// Moves on with a warning when one of the tweens is gone.
    void Update() override;
    /// Detaches every listener still attached. Idempotent.
    std::any Exit() override;

    /// The binder, shown by the editor.
    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }

    /// How many tweens the node still waits for.
    int PendingTweens() const noexcept { return static_cast<int>(listeners_.size()); }

private:
    void OnTweenCompleted(const TweenBase* tween);

    Binder _binder;

    std::vector<Engine::Ref<TweenBase>> _tweens;
    // One listener per tween not yet complete, in component order.
    std::vector<NodeListener<>> listeners_;
};

} // namespace Tarn::Corvale::Vignette::Data
