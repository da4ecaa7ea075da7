/*
 * Picks one of two outputs from a condition supplied by the derived class, and shares that choice
 * between entering and looking ahead.
 */
#include "story/nodes/BranchBoolNode.h"

#include "platform/world/Reflect.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(BranchBoolNode) {}

int BranchBoolNode::ChosenOutput()
{
    // A hardwired output bypasses Eval for the choice only: with overrideOutput 0 and a true
    // condition, the story takes output 0 but Exit still hands on true.
    if (IsHardwired())
        return overrideOutput;
    return Eval() ? 1 : 0;
}

void BranchBoolNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    SelectChild(ChosenOutput());
}

std::any BranchBoolNode::Exit()
{
    SetOutput();
    return _output;
}

void BranchBoolNode::OnGraphStarted(Plotweaver::VignetteData::VignetteGraph& playing)
{
    VignetteNode::OnGraphStarted(playing);
    _output.reset();
    madeEstimate_ = false;
}

std::any BranchBoolNode::LookaheadFor(const Engine::TypeInfo& type)
{
    return LookaheadChild(type, ChosenOutput());
}

void BranchBoolNode::MakeEstimate()
{
    // Without a world the flag stays false, so a later call can still make the estimate.
    if (madeEstimate_ || Engine::World::CurrentOrNull() == nullptr)
        return;
    SetOutput();
    madeEstimate_ = true;
}

} // namespace Tarn::Corvale::Vignette::Data
