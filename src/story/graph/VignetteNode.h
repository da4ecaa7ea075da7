#pragma once
// VignetteNode: the base of every story node kind. Nodes are data assets stored with their graph and
// shared by every play of it; their run-time state lives in members that are never persisted and is
// reset when a graph starts.
//
// A player walks the graph: before entering a node it installs SetNextNode, then calls Enter. The
// node moves on by calling SetNextNode (normally through SelectChild, Skip or EndVignette); called
// from outside (a frame step, a listener) that runs the player's transition at once, called while a
// transition runs (inside Enter) it queues it to run right after (TransitionQueue). While a node
// stays current the player calls Update once per frame. Exit may be called twice before the next Enter, so node kinds
// keep it idempotent.

#include "core/Notify.h"
#include "platform/core/TypeInfo.h"
#include "story/graph/ContentValidation.h"
#include "story/graph/NodeNesting.h"
#include "story/graph/OutputRule.h"
#include "story/graph/SetVignetteNode.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Tarn::Plotweaver::VignetteData
{

class VignetteGraph;

class VignetteNode : public Engine::Object
{
    TARN_OBJECT(VignetteNode, Engine::Object, "Tarn.Plotweaver.VignetteData.VignetteNode")

public:
    static constexpr std::string_view CHILD_MISMATCH_ERROR =
        "The actual number of children ({0}) does not match the expected number of children ({1}).";

    // --- Persisted ---------------------------------------------------------------------------
    /// Unique within the graph; assigned by the authoring tool.
    int NodeID = 0;
    /// Output i is Children[i]; an entry may be empty (an unconnected output).
    std::vector<Engine::Ref<VignetteNode>> Children;

    // --- Run time --------------------------------------------------------------------------
    /// When 0 or more, branching kinds take this output instead of deciding (set by the editor's
    /// hardwire commands; survives from one play to the next).
    int overrideOutput = -1;
    /// Installed by the player before Enter.
    SetVignetteNode SetNextNode;

    /// "<name> (ID:<NodeID>)", e.g. "Intro (ID:7)".
    std::string ToString() const override;

    virtual OutputRule GetOutputRule() const = 0;
    /// True for kinds that stay current across frames.
    virtual bool TakesTime() const { return false; }
    /// Child-count and empty-child checks; kinds that check more call this first and add to it.
    virtual Graph::ContentValidation Validate();
    virtual bool ValidateChildrenCount() const;
    /// One child: moves there and returns true. Several: does nothing and returns false (the kind
    /// must choose). None: ends the graph and returns false.
    virtual bool Skip();
    /// Called on every node of the graph before its entry is entered.
    virtual void OnGraphStarted(VignetteGraph& playing);
    /// Called on every node of the graph when it ends.
    virtual void OnGraphEnded();
    /// `input` is what the node left before returned from Exit (empty for none).
    virtual void Enter(const std::any& input);
    /// The value handed to the next node; empty for none.
    virtual std::any Exit();
    /// Once per frame while the node is current.
    virtual void Update();

    /// Whether this node takes part in looking ahead for `type`. Use the templates below.
    virtual bool SupportsLookaheadFor(const Engine::TypeInfo& type) const;
    /// The answer for `type`: empty for none, otherwise a T* of the T whose type is `type`. The base
    /// throws NotImplementedException.
    virtual std::any LookaheadFor(const Engine::TypeInfo& type);

    /// T is a node kind or interface declared with TARN_OBJECT / TARN_INTERFACE.
    template <class T> bool SupportsLookahead() const { return SupportsLookaheadFor(T::StaticType()); }
    /// What the first node able to answer for T along the path the story would take returns;
    /// nullptr for none.
    template <class T> T* Lookahead()
    {
        const std::any answer = LookaheadFor(T::StaticType());
        if (!answer.has_value())
            return nullptr;
        if (T* const* found = std::any_cast<T*>(&answer))
            return *found;
        throw Engine::InvalidCastException();
    }

    bool IsHardwired() const noexcept { return overrideOutput >= 0; }
    bool HasChildren() const noexcept { return !Children.empty(); }
    /// True when no entry of Children is empty.
    bool ValidateNullChildren() const;

    /// Whether every path leaving this node reaches a node of kind T, recording the problems in
    /// `validation`. `visitedNodes` is shared by the whole check.
    template <class T>
    bool ValidateLookahead(Graph::ContentValidation& validation, std::unordered_set<const VignetteNode*>& visitedNodes,
                           bool mustFindNode);

    /// The entries of Children that are of kind T, in index order.
    template <class T> std::vector<T*> GetAllChildrenOfType() const;
    /// Every node of kind T reachable from this one (itself included), each once even in cycles,
    /// depth first with the last child visited first.
    template <class T> std::vector<T*> GetAllChildrenOfTypeRecursively();

protected:
    /// Ends the graph: SetNextNode with no node.
    virtual void EndVignette();
    /// Moves to Children[index]; an empty entry ends the graph. Throws IndexOutOfRangeException
    /// (before anything changes) when there is no such output.
    void SelectChild(int index);
    /// The answer of Children[choice] when it takes part for `type`; empty otherwise.
    std::any LookaheadChild(const Engine::TypeInfo& type, int choice);

    /// The logger every story node kind shares ("Tarn.Plotweaver.VignetteData.VignetteNode").
    static const Core::Notify& Log();

    /// The graph being played; set by OnGraphStarted, cleared by OnGraphEnded.
    Engine::Ref<VignetteGraph> graph;

private:
    friend class VignetteGraph;

    static constexpr std::string_view LookaheadNotSupported = "{0} Lookahead not supported for {1} node";
    static constexpr std::string_view LookaheadNotFound = "{0} Lookahead not found before end of graph";
    static constexpr std::string_view LookaheadLoop =
        "Loop detected in {0} Lookahead, additional errors may be present but stopped checking";
    static constexpr std::string_view LookaheadPartial = "Some children {0} Lookahead terminate, but not all";
    static constexpr std::string_view LookaheadTooDeep =
        "{0} Lookahead stopped at {1}: the path is longer than {2} nodes";

    // Marks the nodes a collection has reached (VignetteGraph::CollectConnectedNodes).
    std::uint64_t collectStamp_ = 0;
};

template <class T>
bool VignetteNode::ValidateLookahead(Graph::ContentValidation& validation,
                                     std::unordered_set<const VignetteNode*>& visitedNodes, bool mustFindNode)
{
    const Engine::TypeInfo& type = T::StaticType();
    if (!SupportsLookaheadFor(type))
    {
        if (mustFindNode)
            validation.Error(this, LookaheadNotSupported, type.Name(), GetType().Name());
        return false;
    }
    if (dynamic_cast<const T*>(this) != nullptr)
        return true;
    if (!HasChildren())
    {
        if (mustFindNode)
            validation.Error(this, LookaheadNotFound, type.Name());
        return false;
    }
    if (!visitedNodes.insert(this).second)
    {
        validation.Error(this, LookaheadLoop, type.Name());
        return false;
    }
    if (Runtime::NodeNesting::AtLimit())
    {
        validation.Error(this, LookaheadTooDeep, type.Name(), this, Runtime::NodeNesting::Limit);
        return false;
    }
    const Runtime::NodeNesting::Scope nested;
    bool any = false;
    bool all = true;
    for (std::size_t i = 0; i < Children.size(); ++i)
    {
        VignetteNode* child = Children[i].GetIfPresent();
        if (child == nullptr)
            continue;
        const bool found = child->ValidateLookahead<T>(validation, visitedNodes, mustFindNode);
        any = any || found;
        all = all && found;
    }
    if (any && !all)
    {
        validation.Error(this, LookaheadPartial, type.Name());
        return false;
    }
    return all;
}

template <class T> std::vector<T*> VignetteNode::GetAllChildrenOfType() const
{
    std::vector<T*> result;
    for (const Engine::Ref<VignetteNode>& child : Children)
        if (T* match = dynamic_cast<T*>(child.GetIfPresent()))
            result.push_back(match);
    return result;
}

template <class T> std::vector<T*> VignetteNode::GetAllChildrenOfTypeRecursively()
{
    std::vector<T*> result;
    std::unordered_set<const VignetteNode*> visited;
    std::vector<VignetteNode*> stack{this};
    while (!stack.empty())
    {
        VignetteNode* node = stack.back();
        stack.pop_back();
        if (!visited.insert(node).second)
            continue;
        if (T* match = dynamic_cast<T*>(node))
            result.push_back(match);
        for (const Engine::Ref<VignetteNode>& child : node->Children)
            if (VignetteNode* present = child.GetIfPresent())
                stack.push_back(present);
    }
    return result;
}

} // namespace Tarn::Plotweaver::VignetteData
