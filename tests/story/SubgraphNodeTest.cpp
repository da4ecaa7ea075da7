/*
 * Plays graphs nested inside a node of another graph and checks how control passes between the
 * two. The fixture makes a subgraph node the entry of an outer story and points it at an inner
 * one; tests fill in the inner graph, refresh the node's outlets, start the outer graph and look
 * at where it stands. Inner graphs that are missing, nest themselves or loop without waiting have
 * to be reported, and the outer graph still has to move on. The probes' call log and the captured
 * log serve as evidence.
 */
#include "StoryTestNodes.h"

#include "support/CallLog.h"
#include "support/LogCapture.h"

#include "story/graph/JumpNode.h"
#include "story/graph/OutletNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Graph::MessageTypes;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::OutletNode;
using Tarn::Plotweaver::Nodes::SubgraphNode;
using Tarn::Plotweaver::Runtime::VignettePlayer;

namespace
{

// An outer story whose entry is a subgraph node playing `inner`, with one probe per output
// (named "Out0", "Out1", ...) that waits.
class SubgraphNodeTest : public ::testing::Test
{
protected:
    // The pointer is static and refers to a member of this fixture, so TearDown has to reset it
    // before the fixture is destroyed.
    void SetUp() override { ProbeNode::Calls = &calls; }
    void TearDown() override { ProbeNode::Calls = nullptr; }

    OutletNode& AddOutlet(const std::string& name, int id, int order)
    {
        OutletNode& outlet = inner.Add<OutletNode>(name, id);
        // An outlet without a name brings a validation warning, which would upset the tests that
        // count findings.
        outlet.OutletName = name;
        // Decides the position among the outputs; the order in which outlets are added does not.
        outlet.Order = order;
        return outlet;
    }

    // Refreshes the subgraph node's outlets, as loading does, and gives it one waiting probe per output.
    void ConnectOutputs()
    {
        // Has to come first, because the loop below takes its output count from the refreshed
        // outlets.
        subgraph.OnAfterLoad();
        // Lets a test connect again after changing the nested graph. Probes from an earlier call
        // stay owned by outer but are no longer linked.
        subgraph.Children.clear();
        for (int i = 0; i < subgraph.GetOutputRule().Value(); ++i)
            subgraph.Children.emplace_back(&outer.Add("Out" + std::to_string(i), 100 + i));
    }

    // The name of the outer graph's current node.
    std::string Current()
    {
        for (const auto& node : outer.Graph().allNodes)
            if (node.Get()->NodeID == outer.Graph().CurrentNode)
                return node.Get()->Name();
        return "none";
    }

    Testing::CallLog calls;
    Testing::LogCapture log;
    Story inner{"Inner"};
    Story outer{"Outer"};
    // Has to stay below inner and outer, which the initializer uses: members are built in the
    // order they are declared.
    SubgraphNode& subgraph = [this]() -> SubgraphNode&
    {
        SubgraphNode& node = outer.Add<SubgraphNode>("Sub", 1);
        node.Graph = &inner.Graph();
        outer.Graph().Entry = &node;
        return node;
    }();
    VignettePlayer player;
};

TEST_F(SubgraphNodeTest, OutputsFollowTheOutletsOrder)
{
    ProbeNode& entry = inner.Add("Choose", 1);
    inner.Graph().Entry = &entry;
    OutletNode& five = AddOutlet("Five", 2, 5);
    OutletNode& one = AddOutlet("One", 3, 1);
    OutletNode& three = AddOutlet("Three", 4, 3);
    // Linked as 5, 1, 3 so that neither link order nor ID order happens to match the expected
    // order 1, 3, 5.
    Story::Link(entry, {&five, &one, &three});
    ConnectOutputs();
    // Leaves two children for three outputs, which brings the one finding expected below.
    subgraph.Children.pop_back();

    const auto validation = subgraph.Validate();

    EXPECT_EQ(subgraph.GetOutputRule().Rule(), Tarn::Plotweaver::VignetteData::OutputRule::RuleType::Static);
    EXPECT_EQ(subgraph.GetOutputRule().Value(), 3);
    ASSERT_EQ(subgraph.Outlets().size(), 3u);
    EXPECT_EQ(subgraph.Outlets()[0].Get(), &one);
    EXPECT_EQ(subgraph.Outlets()[1].Get(), &three);
    EXPECT_EQ(subgraph.Outlets()[2].Get(), &five);
    ASSERT_EQ(validation.validations.size(), 1u);
    EXPECT_EQ(validation.validations[0].message, "Node Sub (ID:1) has an invalid child count.");
}

TEST_F(SubgraphNodeTest, TheNestedGraphsEndPicksTheOutput)
{
    // Inner: Choose (waits) -> [Plain (ends), Five, One]; the outer node leaves through the output of
    // the outlet the nested graph ends on, or through output 0 when it ends elsewhere.
    struct Case
    {
        const char* name;
        int choice;
        const char* expected;
    };
    // The choice is an index into Choose's children, Plain, Five and One. Sorted by Order the
    // outlets are One and then Five, so choice 1 ends on Five and leaves through Out1, choice 2
    // ends on One and leaves through Out0, and choice 0 ends on Plain, which falls back to Out0.
    const Case cases[] = {{"outlet with Order 5", 1, "Out1"},
                          {"outlet with Order 1", 2, "Out0"},
                          {"a node that is no outlet", 0, "Out0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Story nested("Nested");
        ProbeNode& choose = nested.Add("Choose", 1);
        ProbeNode& plain = nested.Add("Plain", 2);
        // Plain skips but has no children, so the nested graph ends on a node that is no outlet.
        plain.onEnter = ProbeNode::OnEnter::Skip;
        OutletNode& five = nested.Add<OutletNode>("Five", 3);
        five.Order = 5;
        OutletNode& one = nested.Add<OutletNode>("One", 4);
        one.Order = 1;
        Story::Link(choose, {&plain, &five, &one});
        nested.Graph().Entry = &choose;
        subgraph.Graph = &nested.Graph();
        ConnectOutputs();

        player.StartVignette(outer.Graph());
        EXPECT_TRUE(subgraph.IsRunning());
        EXPECT_EQ(Current(), "Sub");
        // Moves the nested graph to its end and the outer graph to the next node within this one
        // call; no Update is needed in between.
        choose.Choose(c.choice);
        EXPECT_EQ(Current(), c.expected);
        EXPECT_FALSE(subgraph.IsRunning());
    }
}

TEST_F(SubgraphNodeTest, ANestedGraphStartingAtAnOutletLeavesWithinEnter)
{
    OutletNode& only = AddOutlet("Only", 1, 0);
    inner.Graph().Entry = &only;
    ConnectOutputs();

    player.StartVignette(outer.Graph());

    EXPECT_EQ(Current(), "Out0");
    EXPECT_EQ(outer.Graph().VisitedNodes, (std::vector<int>{1, 100}));
    // The nested graph's list holds -1 here and not the outlet's ID 1, while the outer graph lists
    // both its nodes.
    EXPECT_EQ(inner.Graph().VisitedNodes, (std::vector<int>{-1}));
}

TEST_F(SubgraphNodeTest, TheNestedGraphIsSteppedAndGetsTheNodesInput)
{
    const auto chain = inner.Chain("AB");
    Story::Link(*chain[1], {&AddOutlet("Done", 3, 0)});
    // B waits until it is updated, so the nested graph can finish only if the subgraph node passes
    // its Update on.
    chain[1]->onUpdate = [](ProbeNode& node) { node.Choose(0); };
    ConnectOutputs();
    ProbeNode& before = outer.Add("Before", 2);
    before.onEnter = ProbeNode::OnEnter::Skip;
    // The value goes from Before through the subgraph node to A. A has no exit value of its own,
    // yet B is entered with 4 as well, so an empty exit value leaves the earlier input in place.
    before.exitValue = 4;
    Story::Link(before, {&subgraph});
    outer.Graph().Entry = &before;

    player.StartVignette(outer.Graph());
    EXPECT_TRUE(calls.Contains("A.Enter(4)"));
    EXPECT_TRUE(calls.Contains("B.Enter(4)"));
    calls.Clear();
    subgraph.Update();

    // One Update steps B, ends the nested graph and enters the outer output. Out0 is entered
    // without a value, so the 4 does not travel on.
    EXPECT_EQ(calls.Take(), (Strings{"B.Update", "B.Exit", "Out0.Enter"}));
    EXPECT_EQ(Current(), "Out0");
}

TEST_F(SubgraphNodeTest, ReenteringTheNodeFromItsOwnFinishReplacesThePlayerSafely)
{
    // Outer: Sub -> Again (skips) -> Sub; inner: Wait -> outlet. Finishing the inner graph moves
    // the outer graph back into Sub, whose new visit starts while the old player is still stopping.
    const auto chain = inner.Chain("W");
    Story::Link(*chain[0], {&AddOutlet("Out", 2, 0)});
    // Called directly instead of ConnectOutputs, because the output has to lead to Again and not
    // to a waiting probe.
    subgraph.OnAfterLoad();
    ProbeNode& again = outer.Add("Again", 2);
    again.onEnter = ProbeNode::OnEnter::Skip;
    Story::Link(subgraph, {&again});
    Story::Link(again, {&subgraph});

    player.StartVignette(outer.Graph());
    calls.Clear();
    chain[0]->Choose(0);

    // The outlet is no probe and logs nothing, so W.Exit is followed at once by Again.
    // W.OnGraphStarted belongs to the second visit, and the first one logs no OnGraphEnded for W.
    EXPECT_EQ(calls.Take(), (Strings{"W.Exit", "Again.Enter", "Again.Exit", "W.OnGraphStarted", "W.Enter"}));
    EXPECT_EQ(outer.Graph().VisitedNodes, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(subgraph.IsRunning());
    // The old player's stopping must not disturb the new visit: the nested graph still stands on
    // W, whose ID is 1.
    EXPECT_EQ(inner.Graph().CurrentNode, 1);
}

TEST_F(SubgraphNodeTest, GraphsThatNestThemselvesAreReportedAndNotPlayed)
{
    // Each case: the subgraph node of Outer plays `start`; the graphs nest one another as listed.
    Story second("Second");
    Story third("Third");
    SubgraphNode& secondSub = second.Add<SubgraphNode>("SecondSub", 1);
    second.Graph().Entry = &secondSub;
    SubgraphNode& thirdSub = third.Add<SubgraphNode>("ThirdSub", 1);
    third.Graph().Entry = &thirdSub;
    struct Case
    {
        const char* name;
        // The cases share the same nodes, so each one sets all the links its own chain uses and
        // does not rely on what an earlier case left.
        std::function<void()> arrange;
        const char* chain;
    };
    // The expected chain starts with the graph that Sub plays and stops at the first graph that
    // repeats. In the last case Outer is not part of the loop and so is not named.
    const Case cases[] = {
        {"directly", [&] { subgraph.Graph = &outer.Graph(); }, "Outer > Outer"},
        {"through another graph",
         [&]
         {
             subgraph.Graph = &second.Graph();
             secondSub.Graph = &outer.Graph();
         },
         "Second > Outer > Second"},
        {"deeper down",
         [&]
         {
             subgraph.Graph = &second.Graph();
             secondSub.Graph = &third.Graph();
             thirdSub.Graph = &second.Graph();
         },
         "Second > Third > Second"},
    };
    ProbeNode& after = outer.Add("After", 2);
    Story::Link(subgraph, {&after});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arrange();
        log.Clear();

        // Validation follows nested graphs too, so it has to stop at the repeat itself or it would
        // not return.
        const auto validation = subgraph.Validate();
        ASSERT_EQ(validation.validations.size(), 2u);
        EXPECT_EQ(validation.validations[1].message,
                  std::string("(ID:1) Sub graphs nest one another without end: ") + c.chain);
        EXPECT_EQ(validation.maxSeverity, MessageTypes::Error);

        // The node logs one error, plays nothing and leaves through its child, so the outer graph
        // comes to rest on After, which waits.
        player.StartVignette(outer.Graph());
        EXPECT_EQ(log.Errors(),
                  Strings{std::string("[Tarn.Plotweaver.VignetteData.VignetteNode]: Sub (ID:1) of graph Outer will "
                                      "not play its sub graph: sub graphs nest one another without end: ") +
                          c.chain});
        EXPECT_EQ(Current(), "After");
        EXPECT_FALSE(subgraph.IsRunning());
    }
}

TEST_F(SubgraphNodeTest, ANodeWithoutNestedGraphMovesOn)
{
    subgraph.Graph = nullptr;
    ProbeNode& after = outer.Add("After", 2);
    Story::Link(subgraph, {&after});

    // Taken before the graph starts, so the findings describe the node as set up and not as play
    // leaves it.
    const auto validation = subgraph.Validate();
    player.StartVignette(outer.Graph());

    ASSERT_EQ(validation.validations.size(), 2u);
    EXPECT_EQ(validation.validations[0].message, "Node Sub (ID:1) has an invalid child count.");
    EXPECT_EQ(validation.validations[1].message, "(ID:1) No sub graph attached.");
    EXPECT_EQ(log.Errors(), Strings{"[Tarn.Plotweaver.VignetteData.VignetteNode]: Sub (ID:1) has no sub graph "
                                    "attached; it moves on without playing one."});
    EXPECT_EQ(Current(), "After");

    // An empty list removes the link to After, so the node has no output left to take.
    Story::Link(subgraph, {});
    player.StartVignette(outer.Graph());
    EXPECT_FALSE(player.IsPlaying()) << "without outputs the graph ends";
}

TEST_F(SubgraphNodeTest, ValidationAppendsTheNestedNodesChecks)
{
    const auto chain = inner.Chain("AB");
    // One empty entry as B's child is the mistake to be found inside the nested graph.
    Story::Link(*chain[1], {nullptr});
    // The inner graph has no outlets and Sub has no children, so after this refresh the node adds
    // no child count finding of its own.
    subgraph.OnAfterLoad();

    const auto validation = subgraph.Validate();

    ASSERT_EQ(validation.validations.size(), 1u);
    EXPECT_EQ(validation.validations[0].message, "Node B (ID:2) has null entries in the child list.");
    // The context is the nested node itself and not Sub, so a report can trace the finding to the
    // graph it belongs to.
    EXPECT_EQ(validation.validations[0].context.Get(), chain[1]);
}

TEST_F(SubgraphNodeTest, ALoopOfNodesThatNeverWaitInsideTheNestedGraphStopsItAndTheOuterGraphMovesOn)
{
    // Jump nodes move on as soon as they are entered, so A and B pass control to each other
    // without waiting. Only a limit in the player can end this.
    auto& a = inner.Add<JumpNode>("A", 1);
    auto& b = inner.Add<JumpNode>("B", 2);
    Story::Link(a, {&b});
    Story::Link(b, {&a});
    inner.Graph().Entry = &a;
    subgraph.OnAfterLoad();
    ProbeNode& after = outer.Add("After", 2);
    Story::Link(subgraph, {&after});

    player.StartVignette(outer.Graph());

    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests whether the text starts with this prefix; the rest of the
    // message is left open.
    EXPECT_EQ(errors[0].rfind("[Tarn.Plotweaver.Runtime.SubgraphPlayer]: Graph Inner stopped before entering", 0), 0u);
    // The nested graph was stopped without reaching an outlet, so the node leaves through output
    // 0.
    EXPECT_EQ(Current(), "After");
    EXPECT_FALSE(subgraph.IsRunning());
}

} // namespace
