#pragma once
// Node kinds and a graph builder for the story graph tests.
//
//   ProbeNode    records its calls in a CallLog ("A.Enter(5)", "A.Exit", ...) and, when entered,
//                waits, skips, selects an output or ends the graph, as the test sets it;
//   TargetNode   a node kind that answers look-ahead for itself;
//   BranchNode   a two-way branch that takes part in look-ahead, like a boolean branch;
//   Story        owns a graph and its nodes.

#include "support/CallLog.h"

#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StoryTests
{

using Tarn::Plotweaver::VignetteData::OutputRule;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

class ProbeNode : public VignetteNode
{
    TARN_OBJECT(ProbeNode, VignetteNode, "Testing.Story.ProbeNode")

public:
    enum class OnEnter
    {
        Wait,
        Skip,
        Select,
        End,
    };

    // Where every probe records; set by the test.
    static inline Testing::CallLog* Calls = nullptr;

    OnEnter onEnter = OnEnter::Wait;
    int select = 0;
    // Returned (boxed) by Exit; none when empty.
    std::optional<int> exitValue;
    // Records "<name>.Enter end" once its Enter action has returned.
    bool traceReturn = false;
    // Runs in Update after it is recorded.
    std::function<void(ProbeNode&)> onUpdate;

    OutputRule GetOutputRule() const override { return OutputRule::Variable(); }
    bool TakesTime() const override { return onEnter == OnEnter::Wait; }
    void OnGraphStarted(VignetteGraph& playing) override;
    void OnGraphEnded() override;
    void Enter(const std::any& input) override;
    std::any Exit() override;
    void Update() override;

    // Moves on as a waiting node does when its event comes.
    void Choose(int index) { SelectChild(index); }
    void Finish() { EndVignette(); }
    bool HasGraph() const { return graph.IsSet(); }

private:
    void Record(const std::string& step) const;
};

class TargetNode : public VignetteNode
{
    TARN_OBJECT(TargetNode, VignetteNode, "Testing.Story.TargetNode")

public:
    OutputRule GetOutputRule() const override { return OutputRule::Passthrough(); }
    bool SupportsLookaheadFor(const Engine::TypeInfo& type) const override;
    std::any LookaheadFor(const Engine::TypeInfo& type) override;
};

class BranchNode : public VignetteNode
{
    TARN_OBJECT(BranchNode, VignetteNode, "Testing.Story.BranchNode")

public:
    bool condition = false;

    OutputRule GetOutputRule() const override { return OutputRule::Static(2); }
    bool SupportsLookaheadFor(const Engine::TypeInfo&) const override { return true; }
    std::any LookaheadFor(const Engine::TypeInfo& type) override;
};

// A graph and the nodes it owns.
class Story
{
public:
    explicit Story(std::string name = "Story");

    VignetteGraph& Graph() { return *graph_; }

    template <class T = ProbeNode> T& Add(std::string name, int id)
    {
        auto node = std::make_unique<T>();
        node->SetName(std::move(name));
        node->NodeID = id;
        T& added = *node;
        nodes_.push_back(std::move(node));
        return added;
    }
    // A chain of probes named by the letters of `names`, IDs from 1, each skipping to the next; the
    // last one waits. The first becomes the entry.
    std::vector<ProbeNode*> Chain(const std::string& names);

    static void Link(VignetteNode& from, std::initializer_list<VignetteNode*> children);

private:
    std::unique_ptr<VignetteGraph> graph_;
    std::vector<std::unique_ptr<VignetteNode>> nodes_;
};

// Registers the story graph types and the test kinds above.
void RegisterTypes();

} // namespace StoryTests
