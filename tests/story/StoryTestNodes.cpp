/*
 * Implements the test node kinds and the builder that wires them into graphs. A probe writes its
 * calls to a log shared by all probes and then acts on the fields the test has set, so one class
 * can wait, skip, branch or end a graph. The two other kinds answer look-ahead queries. Links are
 * plain pointers to nodes the Story owns, so a Story has to outlive any play of its graph.
 */
#include "StoryTestNodes.h"

#include "platform/world/Reflect.h"
#include "story/graph/StoryGraphTypes.h"

#include <any>

namespace StoryTests
{

TARN_DEFINE_TYPE(ProbeNode) {}
TARN_DEFINE_TYPE(TargetNode) {}
TARN_DEFINE_TYPE(BranchNode) {}

void ProbeNode::Record(const std::string& step) const
{
    // Recording is optional: with no log set, probes behave the same and write nothing.
    if (Calls != nullptr)
        Calls->Add(Name() + "." + step);
}

void ProbeNode::OnGraphStarted(VignetteGraph& playing)
{
    VignetteNode::OnGraphStarted(playing);
    Record("OnGraphStarted");
}

void ProbeNode::OnGraphEnded()
{
    VignetteNode::OnGraphEnded();
    Record("OnGraphEnded");
}

void ProbeNode::Enter(const std::any& input)
{
    // No input logs "Enter", an int such as 5 logs "Enter(5)", and any other type logs "Enter(?)".
    // The pointer form of any_cast gives null on a mismatch instead of throwing.
    if (!input.has_value())
        Record("Enter");
    else if (const int* value = std::any_cast<int>(&input))
        Record("Enter(" + std::to_string(*value) + ")");
    else
        Record("Enter(?)");
    switch (onEnter)
    {
    case OnEnter::Wait:
        break;
    case OnEnter::Skip:
        Skip();
        break;
    case OnEnter::Select:
        SelectChild(select);
        break;
    case OnEnter::End:
        EndVignette();
        break;
    }
    // Written after the action above, so its place in the log shows which calls happened before
    // this Enter returned.
    if (traceReturn)
        Record("Enter end");
}

std::any ProbeNode::Exit()
{
    Record("Exit");
    return exitValue ? std::any(*exitValue) : std::any();
}

void ProbeNode::Update()
{
    // Recorded before the callback, which may move the graph on and log further calls.
    Record("Update");
    if (onUpdate)
        onUpdate(*this);
}

bool TargetNode::SupportsLookaheadFor(const Engine::TypeInfo& type) const
{
    return &type == &StaticType();
}

std::any TargetNode::LookaheadFor(const Engine::TypeInfo& type)
{
    // The any holds exactly a TargetNode*, so a caller has to cast to that type and not to a base
    // pointer.
    if (&type == &StaticType())
        return this;
    return VignetteNode::LookaheadFor(type);
}

std::any BranchNode::LookaheadFor(const Engine::TypeInfo& type)
{
    // A hardwired output wins over the condition. Otherwise true looks through output 1 and false
    // through output 0.
    return LookaheadChild(type, IsHardwired() ? overrideOutput : (condition ? 1 : 0));
}

Story::Story(std::string name) : graph_(std::make_unique<VignetteGraph>())
{
    graph_->SetName(std::move(name));
}

std::vector<ProbeNode*> Story::Chain(const std::string& names)
{
    std::vector<ProbeNode*> chain;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // For "AB" this gives A with ID 1, which skips, and B with ID 2, which waits. An empty
        // string adds no nodes and leaves the entry as it was.
        ProbeNode& node = Add(std::string(1, names[i]), static_cast<int>(i) + 1);
        node.onEnter = i + 1 < names.size() ? ProbeNode::OnEnter::Skip : ProbeNode::OnEnter::Wait;
        if (!chain.empty())
            Link(*chain.back(), {&node});
        chain.push_back(&node);
    }
    if (!chain.empty())
        graph_->Entry = chain.front();
    return chain;
}

void Story::Link(VignetteNode& from, std::initializer_list<VignetteNode*> children)
{
    // Replaces the old links instead of adding to them. A null child stays as an empty entry,
    // while an empty list leaves no outputs at all.
    from.Children.clear();
    for (VignetteNode* child : children)
        from.Children.emplace_back(child);
}

void RegisterTypes()
{
    Tarn::Plotweaver::RegisterStoryGraphTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<ProbeNode>();
    registry.Register<TargetNode>();
    registry.Register<BranchNode>();
}

} // namespace StoryTests
