/*
 * Checks a node that plays one graph on the script player of a bound object while the story runs
 * on a second script player, "Director". Play(*node) starts the story, the node starts "Side" on
 * the stage's player, and a test ends that graph by calling Next() on its waiting node. Both
 * graphs write to the same call log, so the order of its entries shows which of them moved first.
 * SetUp adds no script player to the stage: a test adds one before playing, or leaves it out to
 * see what the node does without it.
 */
#include "StoryNodeFixture.h"

#include "story/nodes/PlayVignetteNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::PlayVignetteNode;

namespace
{

class PlayVignetteNodeTest : public StoryNodeFixture
{
protected:
    // A graph "Side" of one waiting node "Side.Wait", played by the script player on "Stage".
    void SetUp() override
    {
        stage = &Actor("Stage");
        side = &MakeAsset<VignetteGraph>("Side");
        sideWait = &MakeNode<ArrivalNode>("Side.Wait");
        side->Entry = sideWait;
        node = &MakeNode<PlayVignetteNode>("PlayVignette");
        // BinderOf looks the name up with map::at, which throws for an unknown name, so the actor
        // must be made first.
        node->SetBinder(BinderOf("Stage"));
        node->SetGraph(side);
    }

    Engine::SceneObject* stage = nullptr;
    VignetteGraph* side = nullptr;
    ArrivalNode* sideWait = nullptr;
    PlayVignetteNode* node = nullptr;
};

TEST_F(PlayVignetteNodeTest, AwaitingMovesOnInsideTheCallThatEndsThePlayedGraph)
{
    auto& player = stage->AddComponent<ScriptPlayer>();
    Play(*node);
    EXPECT_EQ(calls.Take(), Strings{"Side.Wait.Enter"});
    EXPECT_EQ(Director().GetCurrentNode(), node);
    // Three idle frames show that the node waits for the graph and not for a number of frames.
    Step(3);
    EXPECT_FALSE(Arrived());

    // No frame is stepped after this call, so the entries below can only come from within it.
    sideWait->Next();

    EXPECT_EQ(calls.Take(), (Strings{"Side.Wait.Exit", "Next.Enter"}));
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(PlayVignetteNodeTest, WithoutAwaitingMovesOnWhileThePlayedGraphGoesOn)
{
    node->SetAwaitCompletion(false);
    auto& player = stage->AddComponent<ScriptPlayer>();
    Play(*node);
    // The played graph is entered before the story moves on, and it has no Exit entry because it
    // still waits.
    EXPECT_EQ(calls.Take(), (Strings{"Side.Wait.Enter", "Next.Enter"}));
    EXPECT_EQ(player.GetCurrentNode(), sideWait);
}

TEST_F(PlayVignetteNodeTest, ABusyPlayerRefusesAndTheNodeWaitsForTheGraphItIsPlaying)
{
    auto& player = stage->AddComponent<ScriptPlayer>();
    VignetteGraph& other = MakeAsset<VignetteGraph>("Other");
    ArrivalNode& otherWait = MakeNode<ArrivalNode>("Other.Wait");
    other.Entry = &otherWait;
    player.Play(&other);
    // Drops the entry of Other.Wait, so that the log holds only what the refused play causes.
    calls.Clear();

    Play(*node);
    EXPECT_EQ(log.Errors(), Strings{"[Tarn.Corvale.Vignette.ScriptPlayer]: Graph Other still Playing"});
    EXPECT_FALSE(Arrived());

    // Ending "Other", which this node never started, is what releases the story.
    otherWait.Next();
    EXPECT_TRUE(Arrived());
    EXPECT_FALSE(calls.Contains("Side.Wait.Enter"));
}

TEST_F(PlayVignetteNodeTest, APlayerThatRunsTheNodeItselfIsNotWaitedOn)
{
    // Waiting for the node's own graph to end could never end.
    node->SetBinder(BinderOf("Stage"));
    auto& player = stage->AddComponent<ScriptPlayer>();
    VignetteGraph& story = MakeAsset<VignetteGraph>("Own");
    story.Entry = node;
    ArrivalNode& after = MakeNode<ArrivalNode>("Next");
    // The story is put together by hand because it must run on the stage's own player. Play() of
    // the fixture is not called, so Next() and Director() have no object to return here.
    node->Children.emplace_back(&after);

    player.Play(&story);

    // The player is busy with "Own", the graph that holds the node, so it refuses "Side" just as
    // it would during a foreign graph.
    EXPECT_EQ(log.Errors(), Strings{"[Tarn.Corvale.Vignette.ScriptPlayer]: Graph Own still Playing"});
    EXPECT_EQ(player.GetCurrentNode(), &after);
}

TEST_F(PlayVignetteNodeTest, WithoutAPlayerReportsTheGraphTheNodeAndTheBinderAndMovesOn)
{
    Play(*node);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The number comes from the node because MakeNode counts up in order of creation: Side.Wait
    // gets 1 and this node 2.
    EXPECT_EQ(log.Errors()[0], std::string(NodePrefix) + "[Graph: Story | Node ID: " + std::to_string(node->NodeID) +
                                   "] Unable to bind or find Script Player 'Stage' with tag '<Null Tag>'.");
    EXPECT_EQ(log.Lines().back().Context, node);
    EXPECT_TRUE(Arrived());
    EXPECT_FALSE(calls.Contains("Side.Wait.Enter"));
}

TEST_F(PlayVignetteNodeTest, AnUnplayedEntityIsReportedAndTheStoryMovesOn)
{
    node->SetBinder(UnplayedBinder());
    Play(*node);
    EXPECT_EQ(log.Errors(), Strings{std::string(NodePrefix) + "Could not find EntityReference for Entity 'Nobody'"});
    EXPECT_TRUE(Arrived());
}

TEST_F(PlayVignetteNodeTest, BindingMayAddThePlayerWhichStaysWhenTheNodeIsLeft)
{
    node->SetComponentBind(Binder::ComponentBind::AddIfMissing);
    Play(*node);
    ScriptPlayer* added = stage->GetComponent<ScriptPlayer>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(node->Player(), added);
    EXPECT_TRUE(node->AddedPlayer());

    sideWait->Next();
    EXPECT_TRUE(Arrived());
    // The flag falls back to false when the node is left, although the component it told of stays
    // on the object.
    EXPECT_FALSE(node->AddedPlayer());
    EXPECT_EQ(stage->GetComponent<ScriptPlayer>(), added);
}

TEST_F(PlayVignetteNodeTest, APlayerDestroyedWhileWaitingIsNoticedAtTheNextFrameStep)
{
    auto& player = stage->AddComponent<ScriptPlayer>();
    Play(*node);
    Engine::Destroy(player);
    // The wait is expected to outlast this first step and to end, with its warning, in the second.
    Step();
    EXPECT_FALSE(Arrived());
    Step();
    EXPECT_EQ(log.Warnings(), Strings{std::string(NodePrefix) + "Player destroyed while waiting"});
    EXPECT_TRUE(Arrived());
}

TEST_F(PlayVignetteNodeTest, ANodeLeftByOtherMeansIsNotMovedOnLaterByTheGraphItStarted)
{
    stage->AddComponent<ScriptPlayer>();
    Play(*node);
    // The story jumps elsewhere (as the graph viewer's skip command does).
    node->SetNextNode(&Next());
    calls.Clear();
    ArrivalNode& elsewhere = MakeNode<ArrivalNode>("Elsewhere");
    // Gives "Next" somewhere to go. Were the story moved on a second time, the log would show
    // Next.Exit and Elsewhere.Enter; without a child the mistake would be harder to see.
    Next().Children.emplace_back(&elsewhere);

    sideWait->Next();

    EXPECT_EQ(calls.Take(), Strings{"Side.Wait.Exit"});
    EXPECT_EQ(Director().GetCurrentNode(), &Next());
}

} // namespace
