/*
 * Drives a VignettePlayer through whole graphs and checks the order of Exit and Enter, the values
 * handed between nodes, and how a run ends or is stopped. A move requested inside Enter is carried
 * out after that Enter returns, so long chains play within one StartVignette call. A step limit
 * stops loops that never wait. Probe nodes log to the fixture's call log through a static pointer,
 * while errors are read from the log capture. Both collect over a whole test, so tests clear or
 * take the calls between phases and count errors cumulatively.
 */
#include "StoryTestNodes.h"

#include "support/AllocationCounter.h"
#include "support/CallLog.h"
#include "support/LogCapture.h"

#include "story/graph/JumpNode.h"
#include "story/graph/TransitionQueue.h"
#include "story/graph/VignetteException.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Runtime::TransitionBudget;
using Tarn::Plotweaver::Runtime::VignettePlayer;

namespace
{

// Moves on at once like a jump, counting its entries: visited-node records keep only the latest.
class CountingJump : public JumpNode
{
public:
    // Shared by all instances and kept between tests, so each test that reads it sets it to zero
    // first.
    static inline int Entries = 0;
    void Enter(const std::any& input) override
    {
        // Counted before the base class moves on, so that the count covers every entry, including
        // the last one before a stop.
        ++Entries;
        JumpNode::Enter(input);
    }
};

class VignettePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { ProbeNode::Calls = &calls; }
    void TearDown() override { ProbeNode::Calls = nullptr; }

    Testing::CallLog calls;
    Testing::LogCapture log;
    Story story;
    VignettePlayer player;
};

TEST_F(VignettePlayerTest, NodesThatMoveOnAtOncePlayInsideTheStartCall)
{
    const auto chain = story.Chain("ABCD");
    // Adds an "Enter end" entry as each Enter returns, which is what shows that B.Enter does not
    // run nested inside A.Enter.
    for (ProbeNode* node : chain)
        node->traceReturn = true;

    player.StartVignette(story.Graph());

    // Each Exit comes before the next Enter; a move asked for inside Enter waits until that Enter
    // has returned, so what an Enter does after moving on runs before the next node is entered.
    EXPECT_EQ(calls.Take(), (Strings{"A.OnGraphStarted", "B.OnGraphStarted", "C.OnGraphStarted", "D.OnGraphStarted",
                                     "A.Enter", "A.Enter end", "A.Exit", "B.Enter", "B.Enter end", "B.Exit", "C.Enter",
                                     "C.Enter end", "C.Exit", "D.Enter", "D.Enter end"}));
    // This player records a node on entering it, so D is in the history although it has not been
    // left.
    EXPECT_EQ(story.Graph().VisitedNodes, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(story.Graph().CurrentNode, 4);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VignettePlayerTest, AHundredThousandNodesThatMoveOnAtOncePlayInsideTheStartCall)
{
    // Generated: J1 -> J2 -> ... -> J100000 -> Wait.
    constexpr int length = 100'000;
    Story chain("Long");
    std::vector<JumpNode*> jumps;
    jumps.reserve(length);
    CountingJump::Entries = 0;
    for (int i = 1; i <= length; ++i)
        jumps.push_back(&chain.Add<CountingJump>("J" + std::to_string(i), i));
    ProbeNode& wait = chain.Add("Wait", length + 1);
    // Stops one short of the end, because the last jump has no following jump and is linked to the
    // waiting node instead.
    for (std::size_t i = 0; i + 1 < jumps.size(); ++i)
        Story::Link(*jumps[i], {jumps[i + 1]});
    Story::Link(*jumps.back(), {&wait});
    chain.Graph().Entry = jumps.front();

    player.StartVignette(chain.Graph());

    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(CountingJump::Entries, length);
    // The waiting node has id 100001. The oldest ids may have dropped out of the history by then,
    // so only its last entry is checked.
    EXPECT_EQ(chain.Graph().VisitedNodes.back(), length + 1);
    EXPECT_EQ(chain.Graph().CurrentNode, length + 1);
    EXPECT_TRUE(calls.Contains("Wait.Enter"));
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VignettePlayerTest, AnUnconnectedOutputEndsTheGraphThenExitsTheNode)
{
    const auto chain = story.Chain("AB");
    // One output slot that leads nowhere, as opposed to no slots. Selecting it ends the graph:
    // both nodes are told of the end, and B, already detached from the graph, exits last.
    Story::Link(*chain[1], {nullptr});
    chain[1]->onEnter = ProbeNode::OnEnter::Select;

    player.StartVignette(story.Graph());

    EXPECT_EQ(calls.Take(), (Strings{"A.OnGraphStarted", "B.OnGraphStarted", "A.Enter", "A.Exit", "B.Enter",
                                     "A.OnGraphEnded", "B.OnGraphEnded", "B.Exit"}));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(chain[1]->HasGraph());
    EXPECT_EQ(story.Graph().CurrentNode, -1);
    EXPECT_EQ(story.Graph().VisitedNodes, (std::vector<int>{1, 2}));
}

TEST_F(VignettePlayerTest, AnExitValueReachesOnlyTheNextNode)
{
    const auto chain = story.Chain("ABCD");
    chain[0]->exitValue = 5;
    chain[2]->exitValue = 7;

    player.StartVignette(story.Graph());

    const Strings steps = calls.Take();
    // The first four entries are the OnGraphStarted calls of A to D. After them, A's 5 reaches B
    // and is then used up: B leaves no value, so C is entered without one, and C's 7 goes to D.
    EXPECT_EQ(Strings(steps.begin() + 4, steps.end()),
              (Strings{"A.Enter", "A.Exit", "B.Enter(5)", "B.Exit", "C.Enter", "C.Exit", "D.Enter(7)"}));
}

TEST_F(VignettePlayerTest, StartingAnotherGraphExitsTheOldCurrentNodeAndHandsOnItsValue)
{
    const auto first = story.Chain("AB");
    first[1]->exitValue = 3;
    Story other("Other");
    ProbeNode& entry = other.Add("X", 1);
    other.Graph().Entry = &entry;

    player.StartVignette(story.Graph());
    calls.Clear();
    // The new graph is told of its start while B is still current. Only then does B exit, and its
    // 3 goes to X across the two graphs.
    player.StartVignette(other.Graph());

    // The old graph is not ended: its nodes are told nothing but the Exit.
    EXPECT_EQ(calls.Take(), (Strings{"X.OnGraphStarted", "B.Exit", "X.Enter(3)"}));
    EXPECT_TRUE(first[1]->HasGraph());
}

TEST_F(VignettePlayerTest, ALoopOfNodesThatNeverWaitIsStoppedWithAnError)
{
    Story loop("Loop");
    auto& a = loop.Add<CountingJump>("A", 1);
    auto& b = loop.Add<CountingJump>("B", 2);
    CountingJump::Entries = 0;
    // A and B lead to each other, so A is entered on odd steps and B on even ones. Step 1000000 is
    // a B, which is why the message names A as the node that was not entered.
    Story::Link(a, {&b});
    Story::Link(b, {&a});
    loop.Graph().Entry = &a;

    player.StartVignette(loop.Graph());

    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[Tarn.Plotweaver.Runtime.VignettePlayer]: Graph Loop stopped before entering A (ID:1): more "
                         "than 1000000 nodes moved on inside one another without waiting (a loop of nodes that "
                         "never wait?)");
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(CountingJump::Entries, TransitionBudget::StepLimit);

    // The count starts again with the next call from outside: the same loop runs its full share.
    CountingJump::Entries = 0;
    player.StartVignette(loop.Graph());
    // The capture still holds the first error, so two in all means one more from this run.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(CountingJump::Entries, TransitionBudget::StepLimit);
}

TEST_F(VignettePlayerTest, StaleCallbacksNeitherMoveAnIdlePlayerNorOutliveOne)
{
    const auto chain = story.Chain("AB");
    {
        // This player is destroyed at the end of the block while B is still waiting, which leaves
        // B with a callback to a player that no longer exists.
        VignettePlayer shortLived;
        shortLived.StartVignette(story.Graph());
    }
    calls.Clear();
    chain[1]->Finish(); // its player is gone: nothing happens
    EXPECT_TRUE(calls.Entries().empty());

    player.StartVignette(story.Graph());
    chain[1]->Finish();
    calls.Clear();
    chain[1]->Finish(); // ending an ended graph changes nothing
    EXPECT_TRUE(calls.Entries().empty());
    // The new child makes index 0 valid, so the exception comes from selecting in a graph that has
    // ended, not from a missing output.
    Story::Link(*chain[1], {chain[0]});
    EXPECT_THROW(chain[1]->Choose(0), Tarn::Plotweaver::Runtime::VignetteRuntimeException);
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(VignettePlayerTest, ReplayingAStoryAllocatesNothing)
{
    // Logging calls would allocate and spoil the count, so the probes run without a log here.
    ProbeNode::Calls = nullptr;
    Story jumps("Jumps");
    std::vector<JumpNode*> nodes;
    for (int i = 0; i < 50; ++i)
        nodes.push_back(&jumps.Add<JumpNode>("J" + std::to_string(i), i + 1));
    ProbeNode& end = jumps.Add("End", 51);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        Story::Link(*nodes[i], {nodes[i + 1]});
    Story::Link(*nodes.back(), {&end});
    jumps.Graph().Entry = nodes.front();

    // The first run may allocate, for example to grow buffers. Only the second, between the two
    // counts, has to do without.
    player.StartVignette(jumps.Graph());
    end.Finish();
    const auto before = Testing::AllocationCount();
    player.StartVignette(jumps.Graph());
    end.Finish();
    EXPECT_EQ(Testing::AllocationCount(), before);
    // Fifty jumps and End. Starting again clears the history, so the nodes of the first run are
    // not counted as well.
    EXPECT_EQ(jumps.Graph().VisitedNodes.size(), 51u);
}

} // namespace
