/*
 * Plays small chains of probe nodes through a SubgraphPlayer and compares the order of node calls
 * and the finished callback with an expected list. Probe nodes write through the static
 * ProbeNode::Calls pointer into the fixture's log, and the finished callback writes into the same
 * log, so one list shows how the two interleave. Tests that care only about a later step empty the
 * log after starting the player.
 */
#include "StoryTestNodes.h"

#include "support/CallLog.h"

#include "story/graph/SubgraphPlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Runtime::SubgraphPlayer;

namespace
{

class SubgraphPlayerTest : public ::testing::Test
{
protected:
    // The pointer is static and the log dies with the fixture, so TearDown has to clear it again.
    void SetUp() override { ProbeNode::Calls = &calls; }
    void TearDown() override { ProbeNode::Calls = nullptr; }

    // Starts a player on the story that records its finished callback.
    std::shared_ptr<SubgraphPlayer> Start(std::any data = {})
    {
        auto player = std::make_shared<SubgraphPlayer>(story.Graph());
        player->Start(std::move(data), [this](int id) { calls.Add("finished(" + std::to_string(id) + ")"); });
        return player;
    }

    Testing::CallLog calls;
    Story story;
};

TEST_F(SubgraphPlayerTest, RecordsNodesWhenLeavingThemAndReportsTheLastBeforeExitingIt)
{
    const auto chain = story.Chain("AB");
    // An empty list of links leaves B with nowhere to go, so its skip finishes the player instead
    // of moving on.
    Story::Link(*chain[1], {});
    chain[1]->onEnter = ProbeNode::OnEnter::Skip;

    const auto player = Start();

    EXPECT_EQ(calls.Take(), (Strings{"A.OnGraphStarted", "B.OnGraphStarted", "A.Enter", "A.Exit", "B.Enter",
                                     "finished(2)", "B.Exit"}));
    // An id is recorded when the player moves away from it: -1 stands before A, then 1 when A is
    // left for B. B is the last node, so its id 2 reaches only the callback.
    EXPECT_EQ(story.Graph().VisitedNodes, (std::vector<int>{-1, 1}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(chain[1]->HasGraph()) << "the nested graph is not ended";
}

TEST_F(SubgraphPlayerTest, DataGivenToStartReachesEveryNodeInsteadOfExitValues)
{
    struct Case
    {
        const char* name;
        std::any data;
        Strings entered;
    };
    // Given 9, B still receives 9 although A leaves 1. Without data A receives nothing, B receives
    // A's 1 and C receives B's 2.
    const Case cases[] = {
        {"with data", 9, {"A.Enter(9)", "B.Enter(9)", "C.Enter(9)"}},
        {"without data", std::any(), {"A.Enter", "B.Enter(1)", "C.Enter(2)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Story nested;
        const auto chain = nested.Chain("ABC");
        chain[0]->exitValue = 1;
        chain[1]->exitValue = 2;
        // Both cases write to the fixture's log, so the entries of the first must go before the
        // second is read.
        calls.Clear();
        const auto player = std::make_shared<SubgraphPlayer>(nested.Graph());
        player->Start(c.data);
        Strings entered;
        for (const std::string& call : calls.Entries())
            if (call.find(".Enter") != std::string::npos)
                entered.push_back(call);
        EXPECT_EQ(entered, c.entered);
        EXPECT_TRUE(player->IsPlaying());
    }
}

TEST_F(SubgraphPlayerTest, AGraphWithoutEntryFinishesAtOnceOnNoNode)
{
    const auto player = Start();
    EXPECT_EQ(calls.Take(), (Strings{"finished(-1)"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SubgraphPlayerTest, UpdateStepsTheCurrentNodeWhilePlaying)
{
    const auto chain = story.Chain("AB");
    chain[1]->onUpdate = [](ProbeNode& node) { node.Finish(); };
    const auto player = Start();
    calls.Clear();

    player->Update();
    // B finished during the first update, so this one finds no playing node and adds no second
    // B.Update.
    player->Update();

    EXPECT_EQ(calls.Take(), (Strings{"B.Update", "finished(2)", "B.Exit"}));
}

TEST_F(SubgraphPlayerTest, TheOwnerMayDropThePlayerInsideTheFinishedCallback)
{
    const auto chain = story.Chain("A");
    auto player = std::make_shared<SubgraphPlayer>(story.Graph());
    // The test's reference goes away while Finish is still running further up the stack. A.Exit
    // must be recorded all the same, after the callback returns.
    player->Start({}, [&player](int) { player.reset(); });
    calls.Clear();

    chain[0]->Finish();

    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(calls.Take(), (Strings{"A.Exit"}));
}

TEST_F(SubgraphPlayerTest, StartingAPlayerNotOwnedBySharedPointerFails)
{
    story.Chain("A");
    // A player on the stack has no shared owner, so Start throws and leaves it not playing.
    SubgraphPlayer player(story.Graph());
    EXPECT_THROW(player.Start(), Engine::InvalidOperationException);
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
