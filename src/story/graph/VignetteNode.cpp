/*
 * Supplies the default behaviour that story node kinds inherit: checking outputs, moving on and
 * looking ahead. Skip, SelectChild and EndVignette all end in SetNextNode, so they need a player
 * to have installed it first; a null node passed there ends the graph. Looking ahead goes from
 * node to node through LookaheadChild, which asks a child only if it takes part. Enter, Exit and
 * Update do nothing here, so a kind must override one of them to move the story on by itself.
 */
#include "story/graph/VignetteNode.h"

#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"
#include "story/graph/VignetteException.h"
#include "story/graph/VignetteGraph.h"

namespace Tarn::Plotweaver::VignetteData
{

TARN_DEFINE_TYPE(VignetteNode)
{
    type.Field("NodeID", &VignetteNode::NodeID).Field("Children", &VignetteNode::Children);
}

const Core::Notify& VignetteNode::Log()
{
    return Core::LoggerOf<VignetteNode>();
}

std::string VignetteNode::ToString() const
{
    return Name() + " (ID:" + std::to_string(NodeID) + ")";
}

Graph::ContentValidation VignetteNode::Validate()
{
    Graph::ContentValidation validation;
    // The two checks are independent, so one node can report both errors.
    if (!ValidateChildrenCount())
        validation.Error(this, "Node {0} has an invalid child count.", this);
    if (!ValidateNullChildren())
        validation.Error(this, "Node {0} has null entries in the child list.", this);
    return validation;
}

bool VignetteNode::ValidateChildrenCount() const
{
    const OutputRule rule = GetOutputRule();
    switch (rule.Rule())
    {
    case OutputRule::RuleType::Passthrough:
        // Zero or one output. Empty entries count towards the size here and in the Static case;
        // ValidateNullChildren is what reports them.
        return Children.size() < 2;
    case OutputRule::RuleType::Static:
        return static_cast<int>(Children.size()) == rule.Value();
    case OutputRule::RuleType::Variable:
        return true;
    }
    return true;
}

bool VignetteNode::ValidateNullChildren() const
{
    for (const Engine::Ref<VignetteNode>& child : Children)
        if (!child.IsPresent())
            return false;
    return true;
}

bool VignetteNode::Skip()
{
    // Counts entries, not connected nodes: a single empty entry still goes through SelectChild,
    // which ends the graph, and the result is true.
    if (Children.size() == 1)
    {
        SelectChild(0);
        return true;
    }
    if (Children.empty())
        EndVignette();
    return false;
}

void VignetteNode::OnGraphStarted(VignetteGraph& playing)
{
    graph = &playing;
}

void VignetteNode::OnGraphEnded()
{
    graph.Reset();
}

void VignetteNode::Enter(const std::any&) {}

std::any VignetteNode::Exit()
{
    return {};
}

void VignetteNode::Update() {}

void VignetteNode::EndVignette()
{
    SetNextNode(nullptr);
}

void VignetteNode::SelectChild(int index)
{
    // Checked before SetNextNode so that a bad index leaves the story where it is. With 3
    // children, 2 is accepted while 3 and -1 throw.
    const int count = static_cast<int>(Children.size());
    if (index < 0 || index >= count)
        throw Engine::IndexOutOfRangeException("Unable to select child " + std::to_string(index) +
                                               " of vignette node " + Name() + "since it only has " +
                                               std::to_string(count) + " children");
    // A destroyed node counts as an unconnected output.
    SetNextNode(Children[static_cast<std::size_t>(index)].GetIfPresent());
}

bool VignetteNode::SupportsLookaheadFor(const Engine::TypeInfo&) const
{
    return false;
}

std::any VignetteNode::LookaheadFor(const Engine::TypeInfo& type)
{
    throw Engine::NotImplementedException(Engine::Format(LookaheadNotSupported, type.Name(), GetType().Name()));
}

std::any VignetteNode::LookaheadChild(const Engine::TypeInfo& type, int choice)
{
    if (choice < 0 || choice >= static_cast<int>(Children.size()))
        throw Engine::IndexOutOfRangeException();
    // An unconnected output ends the path: no answer, as for a node that does not take part.
    VignetteNode* child = Children[static_cast<std::size_t>(choice)].GetIfPresent();
    if (child == nullptr || !child->SupportsLookaheadFor(type))
        return {};
    // A path that loops back on itself would otherwise recurse without end.
    if (Runtime::NodeNesting::AtLimit())
        throw Runtime::VignetteDataException(
            Engine::Format(LookaheadTooDeep, type.Name(), child, Runtime::NodeNesting::Limit));
    // Needs a name: an unnamed temporary would be destroyed before the child is asked, and the
    // nesting would not be counted.
    const Runtime::NodeNesting::Scope nested;
    return child->LookaheadFor(type);
}

} // namespace Tarn::Plotweaver::VignetteData
