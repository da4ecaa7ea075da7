/*
 * Checks two story nodes that act on the sequence players of a bound object: one stops runs of a
 * given sequence, the other waits until a run closes. The players made by AddPlayer() write their
 * hooks to the call log that also receives "Next.Enter", so one list shows both what happened to a
 * player and when the story moved on. Most tests clear the log after preparing the players, to
 * leave only what the node or the closing run caused.
 */
#include "StoryNodeFixture.h"

#include "story/nodes/StopSequenceNode.h"
#include "story/nodes/WaitForSequencePlayerNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::StopSequenceNode;
using Tarn::Corvale::Vignette::Data::WaitForSequencePlayerNode;

namespace
{

class StopAndWaitNodesTest : public StoryNodeFixture
{
protected:
    // The stage starts without any sequence player, which the test for missing players relies on.
    void SetUp() override { stage = &Actor("Stage"); }

    // Makes a new node at each call, so no state of an earlier wait is carried over.
    WaitForSequencePlayerNode& WaitNode()
    {
        auto& node = MakeNode<WaitForSequencePlayerNode>("WaitForPlayer");
        node.SetBinder(BinderOf("Stage"));
        return node;
    }

    Engine::SceneObject* stage = nullptr;
};

TEST_F(StopAndWaitNodesTest, StopSequenceStopsOnlyPlayersWhoseRunOfThatSequenceIsPlayingOrPaused)
{
    SequenceGraph& target = MakeSequence("Target", {5.0f});
    SequenceGraph& other = MakeSequence("Other", {5.0f});
    // All on one object, in component order.
    SequencePlayer& playing = AddPlayer(*stage);
    playing.Play(&target);
    SequencePlayer& paused = AddPlayer(*stage);
    paused.Play(&target);
    paused.Pause();
    SequencePlayer& otherSequence = AddPlayer(*stage);
    otherSequence.Play(&other);
    SequencePlayer& ended = AddPlayer(*stage);
    ended.Play(&target);
    // This player did run the target sequence, but its run is over, so it must give no second
    // Stopped entry.
    ended.Stop();
    AddPlayer(*stage); // idle, never played
    calls.Clear();

    auto& node = MakeNode<StopSequenceNode>("Stop");
    node.SetBinder(BinderOf("Stage"));
    node.SetSequence(&target);
    Play(node);

    // Two pairs for five players: one for the playing run and one for the paused run. The other
    // sequence, the ended run and the idle player add nothing.
    EXPECT_EQ(calls.Take(), (Strings{"Stage.Stopped", "Stage.Closed", "Stage.Stopped", "Stage.Closed", "Next.Enter"}));
    EXPECT_EQ(playing.State(), PlayState::Uninitalized);
    EXPECT_EQ(paused.State(), PlayState::Uninitalized);
    EXPECT_EQ(otherSequence.State(), PlayState::Playing);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StopAndWaitNodesTest, StopSequenceWithoutASequenceStopsPlayersThatHaveNone)
{
    SequencePlayer& withSequence = AddPlayer(*stage);
    withSequence.Play(&MakeSequence("Long", {5.0f}));
    SequencePlayer& without = AddPlayer(*stage);
    // This player is started with no sequence at all, to match the node below, on which none is
    // set.
    without.Play(nullptr);
    calls.Clear();

    auto& node = MakeNode<StopSequenceNode>("Stop");
    node.SetBinder(BinderOf("Stage"));
    Play(node);

    // A player without a sequence has no run to stop; the other is left alone.
    EXPECT_EQ(calls.Take(), Strings{"Next.Enter"});
    EXPECT_EQ(withSequence.State(), PlayState::Playing);
}

TEST_F(StopAndWaitNodesTest, WaitForSequencePlayerMovesOnWhenTheRunClosesEitherWay)
{
    for (bool stop : {false, true})
    {
        SCOPED_TRACE(stop ? "stopped" : "finished");
        // Removes the player of the first pass, so that the new node can only find the new player.
        // It is done immediately because no frame is stepped before the next player is added.
        for (SequencePlayer* old : stage->GetComponents<SequencePlayer>())
            Engine::DestroyImmediate(*old);
        SequencePlayer& player = AddPlayer(*stage);
        player.Play(&MakeSequence("Second", {1.0f}));
        calls.Clear();
        Play(WaitNode());
        EXPECT_FALSE(Arrived());

        // Stopping closes the run within the call, while finishing needs frames. If the story
        // never arrives, StepUntil gives up after 2000 of them and the comparison below fails.
        if (stop)
            player.Stop();
        else
            StepUntil([&] { return Arrived(); });

        EXPECT_EQ(calls.Take(), (Strings{stop ? "Stage.Stopped" : "Stage.Finished", "Stage.Closed", "Next.Enter"}));
    }
}

TEST_F(StopAndWaitNodesTest, WaitForAnIdlePlayerWaitsForItsNextRunToClose)
{
    SequencePlayer& player = AddPlayer(*stage);
    Play(WaitNode());
    // An idle player has no run to close, and ten frames show that the node does not take this for
    // a finished one.
    Step(10);
    EXPECT_FALSE(Arrived());

    // A sequence without clips is over at time 0, so it starts, finishes and closes inside this
    // call, and the story moves on with no frame stepped.
    player.Play(&MakeSequence("Empty", {}));

    EXPECT_EQ(calls.Take(), (Strings{"Stage.Started", "Stage.Finished", "Stage.Closed", "Next.Enter"}));
}

TEST_F(StopAndWaitNodesTest, WaitForAPlayerDestroyedWhileWaitingWarnsAndMovesOn)
{
    SequencePlayer& player = AddPlayer(*stage);
    Play(WaitNode());
    Engine::Destroy(player);
    Step(2);
    EXPECT_EQ(log.Warnings(), Strings{std::string(NodePrefix) + "SequencePlayer destroyed while waiting"});
    EXPECT_TRUE(Arrived());
}

TEST_F(StopAndWaitNodesTest, WaitForANodeLeftByOtherMeansIsNotMovedOnByTheNextClose)
{
    SequencePlayer& player = AddPlayer(*stage);
    auto& node = WaitNode();
    Play(node);
    // Takes the story from the waiting node to "Next" while the player has not run yet.
    node.SetNextNode(&Next());
    ArrivalNode& elsewhere = MakeNode<ArrivalNode>("Elsewhere");
    // With a child to go to, a wrongly repeated move would show up as Next.Exit and
    // Elsewhere.Enter.
    Next().Children.emplace_back(&elsewhere);
    calls.Clear();

    player.Play(&MakeSequence("Empty", {}));

    EXPECT_EQ(calls.Take(), (Strings{"Stage.Started", "Stage.Finished", "Stage.Closed"}));
}

TEST_F(StopAndWaitNodesTest, MissingPlayersAreReportedAndTheStoryMovesOn)
{
    auto& stop = MakeNode<StopSequenceNode>("Stop");
    stop.SetBinder(BinderOf("Stage"));
    struct Case
    {
        VignetteNode* node;
        std::string error;
    };
    // Neither node finds a player on the stage. The cases hold only the differing part of the
    // message; NodePrefix is put before it in the check.
    for (const Case& c : {Case{&stop, "Unable to bind or find Sequence Player(s)."},
                          Case{&WaitNode(), "Unable to find SequencePlayer on target."}})
    {
        SCOPED_TRACE(c.error);
        log.Clear();
        calls.Clear();
        Play(*c.node);
        EXPECT_EQ(log.Errors(), Strings{std::string(NodePrefix) + c.error});
        EXPECT_TRUE(Arrived());
    }
}

} // namespace
