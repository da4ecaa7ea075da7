/*
 * Chooses one output per visit and leaves through it at once; visits and look-ahead share the same
 * index helper, except when a chooser decides.
 */
#include "story/graph/RandomChoiceNode.h"

#include "platform/math/Random.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Plotweaver::Nodes
{

TARN_DEFINE_TYPE(RandomChoiceNode)
{
    type.Attribute(VignetteData::NodeMenuAttribute("Random"))
        .Attribute(VignetteData::NodeHelpAttribute(
            "Random nodes will immediately exit and pass control to a random child node."));
}

int RandomChoiceNode::GetNextChildIndex() const
{
    if (!HasChildren())
        return -1;
    if (IsHardwired())
        return overrideOutput;
    // The upper bound is exclusive: with three children the draw gives 0, 1 or 2.
    return Engine::Random::Range(0, static_cast<int>(Children.size()));
}

void RandomChoiceNode::Enter(const std::any&)
{
    // The chooser is asked only when there is a real choice, so it never receives 0 outputs and
    // cannot override a hardwired one.
    const bool asks = chooser_ && HasChildren() && !IsHardwired();
    const int index = asks ? chooser_(*this, static_cast<int>(Children.size())) : GetNextChildIndex();
    if (index < 0)
        SetNextNode(nullptr);
    else
        SelectChild(index);
}

std::any RandomChoiceNode::LookaheadFor(const Engine::TypeInfo& type)
{
    const int index = GetNextChildIndex();
    if (index < 0)
        return {};
    return LookaheadChild(type, index);
}

} // namespace Tarn::Plotweaver::Nodes
