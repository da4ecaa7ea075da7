/*
 * Follows one PlaySequenceNode from Enter to the move to the next node, using the order of the
 * player's events in the call log. When it awaits completion, the node moves on inside the
 * player's finished call; otherwise it moves on as soon as the sequence has started. A finish
 * event or the loss of the player ends the wait, while a stop does not. The player belongs to the
 * stage object and outlives the node's visit, even when the binding added it.
 */
#include "StoryNodeFixture.h"

#include "story/nodes/PlaySequenceNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::PlaySequenceNode;

namespace
{

class PlaySequenceNodeTest : public StoryNodeFixture
{
protected:
    // Leaves the stage without a player, because two of the tests depend on it being missing when
    // the node is played.
    void SetUp() override
    {
        stage = &Actor("Stage");
        node = &MakeNode<PlaySequenceNode>("PlaySequence");
        node->SetBinder(BinderOf("Stage"));
    }

    Engine::SceneObject* stage = nullptr;
    PlaySequenceNode* node = nullptr;
};

TEST_F(PlaySequenceNodeTest, AwaitingASequenceOverAtTimeZeroMovesOnInsideEnter)
{
    AddPlayer(*stage);
    // With no durations the sequence is over at time zero, so the whole run happens inside Play
    // and no frame is stepped.
    node->SetSequence(&MakeSequence("Empty", {}));
    Play(*node);
    EXPECT_EQ(calls.Take(), (Strings{"Stage.Started", "Stage.Finished", "Stage.Closed", "Next.Enter"}));
}

TEST_F(PlaySequenceNodeTest, AwaitingMovesOnInsideThePlayersFinishedCall)
{
    SequencePlayer& player = AddPlayer(*stage);
    node->SetSequence(&MakeSequence("Second", {1.0f}));
    Play(*node);
    EXPECT_EQ(calls.Take(), Strings{"Stage.Started"});

    const int frames = StepUntil([&] { return Arrived(); });
    // The frame count is turned into seconds at 60 frames a second, with two and a half frames of
    // slack around the one second length.
    EXPECT_NEAR(frames / 60.0, 1.0, 2.5 / 60.0);
    // Next.Enter falls between Finished and Closed, so the next node is entered while the player
    // is still closing its run. In the empty sequence above, Closed comes first.
    EXPECT_EQ(calls.Take(), (Strings{"Stage.Finished", "Next.Enter", "Stage.Closed"}));
    EXPECT_EQ(player.Finished().ListenerCount(), 1); // the fixture's own
}

TEST_F(PlaySequenceNodeTest, WithoutAwaitingMovesOnAtOnceWhileTheSequencePlays)
{
    SequencePlayer& player = AddPlayer(*stage);
    node->SetSequence(&MakeSequence("Second", {1.0f}));
    node->SetAwaitCompletion(false);
    EXPECT_FALSE(node->TakesTime());
    Play(*node);
    EXPECT_EQ(calls.Take(), (Strings{"Stage.Started", "Next.Enter"}));
    EXPECT_EQ(player.State(), PlayState::Playing);
}

TEST_F(PlaySequenceNodeTest, ALoopingAwaitedRunWaitsThroughLoopsAndStopsUntilThePlayerIsGone)
{
    SequencePlayer& player = AddPlayer(*stage);
    node->SetSequence(&MakeSequence("Short", {0.1f}));
    node->SetLoop(true);
    Play(*node);
    // One second is ten times the sequence's length, so several loops go by without ending the
    // wait.
    Step(60);
    EXPECT_FALSE(Arrived());
    EXPECT_TRUE(player.Loop());

    // Stopping raises Stopped and Closed only, so the node keeps waiting.
    player.Stop();
    Step(5);
    EXPECT_FALSE(Arrived());

    Engine::Destroy(player);
    Step(2);
    EXPECT_EQ(log.Warnings(), Strings{std::string(NodePrefix) + "Player destroyed while waiting"});
    EXPECT_TRUE(Arrived());
}

TEST_F(PlaySequenceNodeTest, PlayWithoutASequenceDoesNotWaitForTheRunThePlayerAlreadyHad)
{
    SequencePlayer& player = AddPlayer(*stage);
    // Gives the player a run of its own that the node did not start. It is still playing at the
    // end, so waiting for it would have held the story for 10 seconds.
    player.Play(&MakeSequence("Long", {10.0f}));
    calls.Clear();

    Play(*node);

    EXPECT_EQ(log.Errors(), Strings{"[Tarn.Corvale.Sequencer.SequencePlayer]: Sequence not specified."});
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(player.State(), PlayState::Playing);
}

TEST_F(PlaySequenceNodeTest, WithoutAPlayerReportsItAndMovesOn)
{
    node->SetSequence(&MakeSequence("Second", {1.0f}));
    Play(*node);
    EXPECT_EQ(log.Errors(), Strings{std::string(NodePrefix) + "Unable to bind or find Sequence Player."});
    // The log entry carries the node as its context, which ties the error to the node that raised
    // it.
    EXPECT_EQ(log.Lines().back().Context, node);
    EXPECT_TRUE(Arrived());
}

TEST_F(PlaySequenceNodeTest, BindingMayAddAPlayerWhichStaysAfterTheNode)
{
    node->SetSequence(&MakeSequence("Second", {1.0f}));
    // The stage has no player at this point, so binding has to create one.
    node->SetComponentBind(Binder::ComponentBind::AddIfMissing);
    Play(*node);
    SequencePlayer* added = stage->GetComponent<SequencePlayer>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(node->AddedPlayer());
    EXPECT_EQ(added->State(), PlayState::Playing);

    StepUntil([&] { return Arrived(); });
    EXPECT_TRUE(Arrived());
    // The flag lasts only as long as the node's visit. The component itself stays, as the pointer
    // comparison below confirms.
    EXPECT_FALSE(node->AddedPlayer());
    EXPECT_EQ(stage->GetComponent<SequencePlayer>(), added);
}

TEST_F(PlaySequenceNodeTest, ANodeLeftByOtherMeansIsNotMovedOnByTheRunItStarted)
{
    SequencePlayer& player = AddPlayer(*stage);
    node->SetSequence(&MakeSequence("Second", {0.5f}));
    Play(*node);
    node->SetNextNode(&Next());
    ArrivalNode& elsewhere = MakeNode<ArrivalNode>("Elsewhere");
    // Gives the next node somewhere to go. If the finished run wrongly moved the story on a second
    // time, the current node would be this one and the last check would fail.
    Next().Children.emplace_back(&elsewhere);
    calls.Clear();

    // Waits for the player to close its run, not for an arrival, since the story has already moved
    // on by hand.
    StepUntil([&] { return player.State() == PlayState::Uninitalized; });

    EXPECT_EQ(calls.Take(), (Strings{"Stage.Finished", "Stage.Closed"}));
    EXPECT_EQ(Director().GetCurrentNode(), &Next());
}

} // namespace
