/*
 * Builds the list of nodes that belong to a story graph and answers questions from it.
 * CollectConnectedNodes fills allNodes from Entry, and the start and end notifications, the index
 * and path lookups and the type queries all read that list. A player therefore collects before it
 * calls OnBeforeGraphStart. TakesTime and GetNodesOfType collect for themselves when the list is
 * empty, while GetIndex and GetPath use it as it stands.
 */
#include "story/graph/VignetteGraph.h"

#include "platform/core/Log.h"
#include "platform/world/Reflect.h"

#include <unordered_map>
#include <unordered_set>

namespace Tarn::Plotweaver::VignetteData
{

TARN_DEFINE_TYPE(VignetteGraph)
{
    type.Field("Entry", &VignetteGraph::Entry)
        .Field("SaveFormatVersion", &VignetteGraph::SaveFormatVersion)
        .Field("VignettePath", &VignetteGraph::VignettePath)
        .Field("VignetteGUID", &VignetteGraph::VignetteGUID)
        .Field("allNodes", &VignetteGraph::allNodes);
}

void VignetteGraph::CollectConnectedNodes()
{
    // allNodes doubles as the first-in-first-out queue: nodes are appended in the order they are
    // reached and taken in that same order.
    const std::uint64_t stamp = ++collectStamp_;
    // Only the list is emptied; marks from earlier collections stay on the nodes but no longer
    // match the new stamp.
    allNodes.clear();
    if (VignetteNode* entry = Entry.GetIfPresent())
    {
        entry->collectStamp_ = stamp;
        allNodes.push_back(Entry);
    }
    // The size is read again on each pass because the body appends. With A leading to B and C, and
    // both of those to D, the list grows to A, B, C, D.
    for (std::size_t next = 0; next < allNodes.size(); ++next)
    {
        const std::vector<Engine::Ref<VignetteNode>>& children = allNodes[next].Get()->Children;
        for (const Engine::Ref<VignetteNode>& child : children)
        {
            VignetteNode* node = child.GetIfPresent();
            if (node != nullptr && node->collectStamp_ != stamp)
            {
                // Marked when appended, not when taken, so a node reached twice while it still
                // waits in the list is added once. In the example above, C finds D already marked
                // by B.
                node->collectStamp_ = stamp;
                allNodes.push_back(child);
            }
        }
    }
}

void VignetteGraph::OnBeforeGraphStart()
{
    // Reset before the nodes are told, so that OnGraphStarted sees no current node and an empty
    // history.
    CurrentNode = -1;
    VisitedNodes.clear();
    // Index loop: a node's start may start nested graphs, which read and collect their own lists.
    for (std::size_t i = 0; i < allNodes.size(); ++i)
        if (VignetteNode* node = allNodes[i].GetIfPresent())
            node->OnGraphStarted(*this);
}

void VignetteGraph::RecordVisit(int nodeId)
{
    VisitedNodes.Record(nodeId);
}

void VignetteGraph::OnGraphEnded()
{
    CurrentNode = -1;
    for (std::size_t i = 0; i < allNodes.size(); ++i)
        if (VignetteNode* node = allNodes[i].GetIfPresent())
            node->OnGraphEnded();
}

int VignetteGraph::GetIndex(const VignetteNode* node) const
{
    // The null test keeps a null argument from matching an empty entry of the list; null gives -1.
    for (std::size_t i = 0; i < allNodes.size(); ++i)
        if (node != nullptr && allNodes[i].Get() == node)
            return static_cast<int>(i);
    return -1;
}

std::optional<std::vector<VignetteNode*>> VignetteGraph::GetPath(const VignetteNode* node) const
{
    std::unordered_map<const VignetteNode*, VignetteNode*> parents;
    std::unordered_map<const VignetteNode*, std::size_t> indices;
    for (std::size_t i = 0; i < allNodes.size(); ++i)
        if (VignetteNode* listed = allNodes[i].GetIfPresent())
            indices.emplace(listed, i);
    const VignetteNode* root = allNodes.empty() ? nullptr : allNodes.front().GetIfPresent();
    for (std::size_t i = 0; i < allNodes.size(); ++i)
    {
        VignetteNode* parent = allNodes[i].GetIfPresent();
        if (parent == nullptr)
            continue;
        for (const Engine::Ref<VignetteNode>& child : parent->Children)
        {
            const VignetteNode* target = child.GetIfPresent();
            // emplace keeps the first parent found, so list order decides between several. The
            // root gets no parent, which ends the walk there even when a loop leads back to it.
            if (target != nullptr && target != root)
                parents.emplace(target, parent);
        }
    }

    std::vector<VignetteNode*> path;
    std::unordered_set<const VignetteNode*> added;
    const VignetteNode* step = node;
    // Walks from the node up to the root. The set ends the walk if a stored list holds a loop that
    // the root does not reach. If A leads to B and C, and both lead to D, the path for D is
    // gathered as D, B, A and reversed on return.
    while (step != nullptr && added.insert(step).second)
    {
        const auto index = indices.find(step);
        if (index == indices.end())
            return std::nullopt;
        path.push_back(allNodes[index->second].Get());
        const auto parent = parents.find(step);
        step = parent == parents.end() ? nullptr : parent->second;
    }
    if (path.empty())
        return std::nullopt;
    return std::vector<VignetteNode*>(path.rbegin(), path.rend());
}

bool VignetteGraph::TakesTime()
{
    if (allNodes.empty())
        CollectConnectedNodes();
    for (std::size_t i = 0; i < allNodes.size(); ++i)
    {
        VignetteNode* node = allNodes[i].GetIfPresent();
        try
        {
            // Thrown here so that an empty entry takes the same logging path as a node that fails.
            // An entry behind the first node that takes time is not examined.
            if (node == nullptr)
                throw Engine::NullReferenceException();
            if (node->TakesTime())
                return true;
        }
        catch (const Engine::NullReferenceException&)
        {
            Engine::Log::Error(Engine::Format("There was a problem with the VignetteNode of type {0}.",
                                              node != nullptr ? node->GetType().Name() : std::string()),
                               this);
            throw Engine::NullReferenceException("There was a problem with an VignetteNode.", std::current_exception());
        }
    }
    return false;
}

std::vector<VignetteNode*> VignetteGraph::GetNodesOfType(const Engine::TypeInfo& type, bool inherit)
{
    if (allNodes.empty())
        CollectConnectedNodes();
    // An interface is never a node's own kind, so an exact comparison would find nothing;
    // interfaces are matched by assignability whatever `inherit` says.
    const bool exact = !inherit && !type.IsInterface();
    std::vector<VignetteNode*> result;
    for (const Engine::Ref<VignetteNode>& listed : allNodes)
    {
        VignetteNode* node = listed.GetIfPresent();
        if (node == nullptr)
            continue;
        const Engine::TypeInfo& kind = node->GetType();
        if (exact ? &kind == &type : type.IsAssignableFrom(kind))
            result.push_back(node);
    }
    return result;
}

} // namespace Tarn::Plotweaver::VignetteData
