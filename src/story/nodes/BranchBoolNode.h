#pragma once
// BranchBoolNode: the base of the node kinds that branch on a condition. Output 0 is the False
// branch, output 1 the True branch.
//
// Enter takes the hardwired output when there is one, otherwise Eval() (0 for false, 1 for true),
// and moves there at once. Exit evaluates the condition again and hands that boolean on to the next
// node, also when the output taken was hardwired. Looking ahead follows the output Enter would take.

#include "story/graph/VignetteNode.h"

#include <any>

namespace Tarn::Corvale::Vignette::Data
{

class BranchBoolNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(BranchBoolNode, Plotweaver::VignetteData::VignetteNode, "Tarn.Corvale.Vignette.Data.BranchBoolNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Static(2);
    }
    void Enter(const std::any& input) override;
    /// SetOutput(), then the stored result: a bool.
    std::any Exit() override;
    /// Forgets the result and the estimate of the previous play.
    void OnGraphStarted(Plotweaver::VignetteData::VignetteGraph& playing) override;

    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }
    std::any LookaheadFor(const Engine::TypeInfo& type) override;

    /// Evaluates the condition ahead of the visit and stores it, once per play, while a world runs
    /// (not in the authoring tool's idle views).
    virtual void MakeEstimate();
    bool MadeEstimate() const noexcept { return madeEstimate_; }

protected:
    /// Evaluates the condition and stores it in `_output`.
    virtual void SetOutput() = 0;
    virtual bool Eval() = 0;

    /// The result handed on: empty until evaluated, then a bool.
    std::any _output;

private:
    // The output Enter takes: the hardwired one, else 0 or 1 from Eval().
    int ChosenOutput();

    bool madeEstimate_ = false;
};

} // namespace Tarn::Corvale::Vignette::Data
