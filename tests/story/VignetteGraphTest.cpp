/*
 * Checks how a VignetteGraph gathers its nodes, finds paths, resets and ends a run, and keeps a
 * bounded history of visits. Nodes are gathered from Entry into allNodes, and paths, indexes and
 * the start and end notices then work on that list, so several tests call CollectConnectedNodes
 * first. Other queries, such as TakesTime and GetNodesOfType, are asked without that call. The
 * history tests need no nodes at all, because RecordVisit takes plain ids.
 */
#include "StoryTestNodes.h"

#include "support/LogCapture.h"

#include "platform/core/Exceptions.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;

namespace
{

// Each reference is dereferenced without a check, so the list must hold no empty entries. The
// overload below does the same for plain pointers.
std::vector<std::string> Names(const std::vector<Engine::Ref<VignetteNode>>& nodes)
{
    std::vector<std::string> names;
    for (const auto& node : nodes)
        names.push_back(node.Get()->Name());
    return names;
}

std::vector<std::string> Names(const std::vector<VignetteNode*>& nodes)
{
    std::vector<std::string> names;
    for (const VignetteNode* node : nodes)
        names.push_back(node->Name());
    return names;
}

// Entry A -> [B, C, B, none]; B -> [D, A]; C -> [D]; D -> [A]; E is listed nowhere.
struct Diamond
{
    // The story comes first because members are initialised in declaration order and the
    // references below are made by calling Add on it.
    Story story;
    ProbeNode& a = story.Add("A", 1);
    ProbeNode& b = story.Add("B", 2);
    ProbeNode& c = story.Add("C", 3);
    ProbeNode& d = story.Add("D", 4);
    ProbeNode& e = story.Add("E", 5);
    Diamond()
    {
        // B appears twice, one slot is empty, and the links back to A form loops, so a walk has to
        // skip nulls and nodes it has already seen to end at all.
        Story::Link(a, {&b, &c, &b, nullptr});
        Story::Link(b, {&d, &a});
        Story::Link(c, {&d});
        Story::Link(d, {&a});
        story.Graph().Entry = &a;
    }
};

TEST(VignetteGraphTest, CollectsEachReachableNodeOnceBreadthFirst)
{
    Diamond diamond;
    VignetteGraph& graph = diamond.story.Graph();
    // E is put in by hand to show that collecting replaces the list rather than adding to it.
    graph.allNodes.emplace_back(&diamond.e);

    graph.CollectConnectedNodes();
    EXPECT_EQ(Names(graph.allNodes), (std::vector<std::string>{"A", "B", "C", "D"}));

    graph.Entry = &diamond.c;
    graph.CollectConnectedNodes();
    // From C the walk takes D, then D's child A, then A's children B and C, of which C is already
    // listed.
    EXPECT_EQ(Names(graph.allNodes), (std::vector<std::string>{"C", "D", "A", "B"}));

    graph.Entry = nullptr;
    graph.CollectConnectedNodes();
    EXPECT_TRUE(graph.allNodes.empty());
}

// D can be reached through B or C. B comes first in A's list, so the path to D is A, B, D.
TEST(VignetteGraphTest, PathsFollowTheFirstParentFromTheEntry)
{
    Diamond diamond;
    VignetteGraph& graph = diamond.story.Graph();
    graph.CollectConnectedNodes();

    struct Case
    {
        const VignetteNode* node;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {&diamond.a, {"A"}}, {&diamond.b, {"A", "B"}}, {&diamond.c, {"A", "C"}}, {&diamond.d, {"A", "B", "D"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.node->Name());
        const auto path = graph.GetPath(c.node);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(Names(*path), c.path);
        EXPECT_GE(graph.GetIndex(c.node), 0);
    }
    // A node outside the collected list and a null pointer both give no path rather than an empty
    // one, and the index of such a node is -1.
    EXPECT_FALSE(graph.GetPath(&diamond.e).has_value());
    EXPECT_FALSE(graph.GetPath(nullptr).has_value());
    EXPECT_EQ(graph.GetIndex(&diamond.e), -1);
}

TEST(VignetteGraphTest, StartResetsTheRunAndEndKeepsTheWalk)
{
    Diamond diamond;
    VignetteGraph& graph = diamond.story.Graph();
    graph.CollectConnectedNodes();
    // Leftovers of an earlier run, so that the start has something to reset.
    graph.CurrentNode = 3;
    graph.VisitedNodes = {1, 3};

    graph.OnBeforeGraphStart();
    EXPECT_EQ(graph.CurrentNode, -1);
    EXPECT_TRUE(graph.VisitedNodes.empty());
    EXPECT_TRUE(diamond.d.HasGraph());
    EXPECT_FALSE(diamond.e.HasGraph()) << "only collected nodes are told";

    // Ending clears the current node and detaches the nodes from the graph, but these visits must
    // survive so that the walk can still be read afterwards.
    graph.VisitedNodes = {1, 2};
    graph.CurrentNode = 2;
    graph.OnGraphEnded();
    EXPECT_EQ(graph.CurrentNode, -1);
    EXPECT_EQ(graph.VisitedNodes, (std::vector<int>{1, 2}));
    EXPECT_FALSE(diamond.d.HasGraph());
}

TEST(VignetteGraphTest, AGraphThatLoopsKeepsItsLatestVisits)
{
    VignetteGraph graph;
    // With 100 visits too many, ids 0 to 99 fall out and the oldest one kept is 100.
    const int visits = static_cast<int>(VignetteGraph::MaxVisitedNodes) + 100;
    for (int id = 0; id < visits; ++id)
        graph.RecordVisit(id);
    ASSERT_EQ(graph.VisitedNodes.size(), VignetteGraph::MaxVisitedNodes);
    EXPECT_EQ(graph.VisitedNodes.front(), 100);
    EXPECT_EQ(graph.VisitedNodes.back(), visits - 1);
}

TEST(VignetteGraphTest, AHistoryThatWrapsManyTimesStillHoldsExactlyTheLatestVisitsInOrder)
{
    VignetteGraph graph;
    const std::size_t max = VignetteGraph::MaxVisitedNodes;
    // Past several moves of the kept entries back to the front of the buffer, and stopping at
    // each side of one.
    for (const std::size_t visits : {3 * max + 7, 4 * max - 1, 4 * max, 4 * max + 1})
    {
        // Clearing also sets the recorded count back to zero; otherwise Recorded() below would add
        // up over the passes.
        graph.VisitedNodes.clear();
        for (std::size_t id = 0; id < visits; ++id)
            graph.RecordVisit(static_cast<int>(id));
        // The last max ids in ascending order: for 3 * max + 7 visits they run from 2 * max + 7 to
        // 3 * max + 6.
        std::vector<int> latest(max);
        for (std::size_t i = 0; i < max; ++i)
            latest[i] = static_cast<int>(visits - max + i);
        EXPECT_EQ(graph.VisitedNodes, latest) << visits << " visits";
        EXPECT_EQ(graph.VisitedNodes[max - 1], static_cast<int>(visits - 1));
        // The count of visits goes on growing after the history stops: it tells that a story moved on.
        EXPECT_EQ(graph.VisitedNodes.Recorded(), visits);
    }
}

TEST(VignetteGraphTest, TakesTimeWhenAnyNodeWaits)
{
    Story story;
    auto& jump = story.Add<JumpNode>("Jump", 1);
    ProbeNode& probe = story.Add("Probe", 2);
    probe.onEnter = ProbeNode::OnEnter::Skip;
    Story::Link(jump, {&probe});
    story.Graph().Entry = &jump;

    EXPECT_FALSE(story.Graph().TakesTime());
    EXPECT_EQ(story.Graph().allNodes.size(), 2u) << "asking collects the nodes";
    // The same node now waits, and the second call must notice, so the answer cannot be remembered
    // from the first one.
    probe.onEnter = ProbeNode::OnEnter::Wait;
    EXPECT_TRUE(story.Graph().TakesTime());
}

TEST(VignetteGraphTest, AnEmptyEntryInTheListIsReportedAsAProblem)
{
    Testing::LogCapture log;
    Story story;
    story.Graph().allNodes.emplace_back(&story.Add<JumpNode>("Jump", 1));
    // The list is filled by hand and Entry stays null. TakesTime has to use a list that already
    // has entries, because collecting from a null Entry would empty it and the null would never be
    // met.
    story.Graph().allNodes.emplace_back(nullptr);

    try
    {
        story.Graph().TakesTime();
        FAIL() << "expected a null-reference error";
    }
    catch (const Engine::NullReferenceException& error)
    {
        EXPECT_STREQ(error.what(), "There was a problem with an VignetteNode.");
        EXPECT_TRUE(error.InnerException() != nullptr);
    }
    // A null entry has no type to name, so the type in the logged message stays blank.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"There was a problem with the VignetteNode of type ."});
}

TEST(VignetteGraphTest, NodesOfATypeExactlyOrWithDerivedKinds)
{
    Story story;
    ProbeNode& probe = story.Add("Probe", 1);
    auto& log = story.Add<LogNode>("Log", 2);
    auto& jump = story.Add<JumpNode>("Jump", 3);
    Story::Link(probe, {&log, &jump});
    story.Graph().Entry = &probe;

    // An exact match compares the node's own type only, so asking for the base type finds nothing.
    // With derived kinds allowed, all three nodes match, in breadth-first order from the probe.
    EXPECT_EQ(Names(story.Graph().GetNodesOfType(LogNode::StaticType(), false)), std::vector<std::string>{"Log"});
    EXPECT_TRUE(story.Graph().GetNodesOfType(VignetteNode::StaticType(), false).empty());
    EXPECT_EQ(Names(story.Graph().GetNodesOfType(VignetteNode::StaticType(), true)),
              (std::vector<std::string>{"Probe", "Log", "Jump"}));
    EXPECT_EQ(story.Graph().GetAllNodes().size(), 3u);
}

} // namespace
