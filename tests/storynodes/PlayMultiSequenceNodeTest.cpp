/*
 * Plays lists of sequences through one PlayMultiSequenceNode and checks the exact game time at
 * which each starts and finishes. Each element carries a gap before and a gap after its sequence,
 * and the node alternates between waiting in a gap and waiting for the player's finish event. Time
 * advances in quarter-second frames in the timing tests, so a start can fall only on a multiple of
 * 0.25. The other tests cover looping, a stopped or destroyed player, bad data and a node that is
 * left early.
 */
#include "StoryNodeFixture.h"

#include "story/nodes/PlayMultiSequenceNode.h"

#include <algorithm>

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::PlayMultiSequenceNode;
using Element = PlayMultiSequenceNode::MultiSequenceElement;

namespace
{

// Frames of a quarter second keep every time below exact.
constexpr double Quarter = 0.25;

class PlayMultiSequenceNodeTest : public StoryNodeFixture
{
protected:
    // Adds no player to the stage. Tests that need one call TimedPlayer, and the error test needs
    // it missing at first.
    void SetUp() override
    {
        stage = &Actor("Stage");
        node = &MakeNode<PlayMultiSequenceNode>("PlayMulti");
        node->SetBinder(BinderOf("Stage"));
    }

    // A player whose hooks record "<event> <sequence> @<game time>".
    SequencePlayer& TimedPlayer()
    {
        auto& player = stage->AddComponent<SequencePlayer>();
        auto record = [this, &player](const char* event)
        {
            // The event text is captured by value because the outer parameter is gone by the time
            // the hook runs. The player is captured by reference and outlives its own hooks.
            return [this, &player, event]
            {
                // to_string writes six decimals and the first four characters are kept, so 0.5
                // becomes "0.50". This holds for times below 10 seconds.
                calls.Add(std::string(event) + " " + player.Sequence()->Name() + " @" +
                          std::to_string(world.Clock().gameTime).substr(0, 4));
            };
        };
        player.Started().AddListener(record("Started"));
        player.Finished().AddListener(record("Finished"));
        return player;
    }

    Engine::SceneObject* stage = nullptr;
    PlayMultiSequenceNode* node = nullptr;
};

TEST_F(PlayMultiSequenceNodeTest, GapsBeforeAndAfterEachSequenceAddUpAndCountFromWhenTheyBegin)
{
    TimedPlayer();
    // The fields are the gap before, the sequence and the gap after. Between A and B the 1.0 after
    // A and the 0.25 before B add up to 1.25 seconds.
    node->SetSequences(
        {Element{0.5f, &MakeSequence("A", {1.0f}), 1.0f}, Element{0.25f, &MakeSequence("B", {0.5f}), 0}});
    Play(*node);
    EXPECT_TRUE(node->WaitingInGap());

    // The limit of 40 frames is 10 seconds, well beyond the 3.25 the list needs.
    StepUntil([&] { return Arrived(); }, 40, Quarter);

    // A starts 0.5 s after Enter; B 1.25 s after A finished; the node moves on when B finishes.
    EXPECT_EQ(calls.Take(),
              (Strings{"Started A @0.50", "Finished A @1.50", "Started B @2.75", "Finished B @3.25", "Next.Enter"}));
}

TEST_F(PlayMultiSequenceNodeTest, OverrunsAreTakenOffTheNextGapSoTheScheduleDoesNotDrift)
{
    TimedPlayer();
    SequenceGraph& instant = MakeSequence("I", {});
    // The first start is due at 0.4 and happens at 0.5, 0.1 late, so the next gap shrinks to 0.3.
    // The second, due at 0.8, happens at 1.0, and the third gap shrinks to 0.2. Without the
    // correction the third would be due at 1.4 and start at 1.5 instead of 1.25.
    node->SetSequences({Element{0.4f, &instant, 0}, Element{0.4f, &instant, 0}, Element{0.4f, &instant, 0}});
    Play(*node);

    StepUntil([&] { return Arrived(); }, 20, Quarter);

    // Due at 0.4, 0.8 and 1.2: each starts at the first frame at or after its time.
    EXPECT_EQ(calls.Take(), (Strings{"Started I @0.50", "Finished I @0.50", "Started I @1.00", "Finished I @1.00",
                                     "Started I @1.25", "Finished I @1.25", "Next.Enter"}));
}

TEST_F(PlayMultiSequenceNodeTest, ALoopingListStartsAgainAfterTheLastPostGapWithTheFirstPreGap)
{
    TimedPlayer();
    node->SetSequences({Element{0.5f, &MakeSequence("A", {0.25f}), 0}, Element{0, &MakeSequence("B", {0.25f}), 1.0f}});
    node->SetLoop(true);
    Play(*node);

    // Twelve frames are 3 seconds, just enough for two passes. B ends at 1.0, then its gap of 1.0
    // and A's gap of 0.5 put the second pass at 2.5.
    Step(12, Quarter);

    EXPECT_EQ(calls.Take(), (Strings{"Started A @0.50", "Finished A @0.75", "Started B @0.75", "Finished B @1.00",
                                     "Started A @2.50", "Finished A @2.75", "Started B @2.75", "Finished B @3.00"}));
    EXPECT_FALSE(Arrived());
}

TEST_F(PlayMultiSequenceNodeTest, ALoopingListThatTakesNoTimePlaysOncePerFrameInsteadOfSpinning)
{
    TimedPlayer();
    SequenceGraph& instant = MakeSequence("I", {});
    // The element without a sequence starts nothing and is passed over, so one pass through the
    // list gives two starts.
    node->SetSequences({Element{0, &instant, 0}, Element{0, nullptr, 0}, Element{0, &instant, 0}});
    node->SetLoop(true);

    Play(*node);
    // The first pass runs inside Play itself, before any frame is stepped. A count above 2 would
    // mean the list had wrapped within the same frame.
    EXPECT_EQ(calls.Count("Started I @0.00"), 2);
    Step(3, Quarter);

    EXPECT_EQ(calls.Count("Started I @0.25"), 2);
    EXPECT_EQ(calls.Count("Started I @0.75"), 2);
    EXPECT_FALSE(Arrived());
}

TEST_F(PlayMultiSequenceNodeTest, ARunStoppedFromOutsideKeepsTheNodeWaitingUntilThePlayerIsGone)
{
    SequencePlayer& player = TimedPlayer();
    node->SetSequences({Element{0, &MakeSequence("A", {1.0f}), 0}});
    Play(*node);
    player.Stop();
    // At 60 frames a second this is 2 seconds, twice the length of A, so the wait is not merely
    // for the sequence's normal end.
    Step(120);
    EXPECT_FALSE(Arrived());

    Engine::Destroy(player);
    Step(2);
    EXPECT_EQ(log.Warnings(), Strings{std::string(NodePrefix) + "MultiPlayer destroyed while waiting"});
    EXPECT_TRUE(Arrived());
}

TEST_F(PlayMultiSequenceNodeTest, ErrorsInTheDataAreReportedAndTheStoryMovesOn)
{
    struct Case
    {
        bool player;
        bool elements;
        std::string error;
    };
    for (const Case& c :
         {Case{false, true, "Unable to bind or find Sequence Player."}, Case{true, false, "No Sequences present."}})
    {
        SCOPED_TRACE(c.error);
        // The player stays on the stage once added, so the row that needs it missing has to come
        // first.
        if (c.player && stage->GetComponent<SequencePlayer>() == nullptr)
            TimedPlayer();
        auto& tested = MakeNode<PlayMultiSequenceNode>("PlayMulti");
        tested.SetBinder(BinderOf("Stage"));
        if (c.elements)
            tested.SetSequences({Element{0, &MakeSequence("A", {1.0f}), 0}});
        log.Clear();
        calls.Clear();
        Play(tested);
        EXPECT_EQ(log.Errors(), Strings{std::string(NodePrefix) + c.error});
        EXPECT_TRUE(Arrived());
    }
}

TEST_F(PlayMultiSequenceNodeTest, ANodeLeftByOtherMeansNeitherStartsNorWaitsForMoreSequences)
{
    struct Case
    {
        const char* name;
        float preGap;
    };
    for (const Case& c : {Case{"while playing", 0}, Case{"in a gap", 1.0f}})
    {
        SCOPED_TRACE(c.name);
        if (stage->GetComponent<SequencePlayer>() == nullptr)
            TimedPlayer();
        auto& tested = MakeNode<PlayMultiSequenceNode>("PlayMulti");
        tested.SetBinder(BinderOf("Stage"));
        tested.SetSequences(
            {Element{c.preGap, &MakeSequence("A", {0.5f}), 0}, Element{0, &MakeSequence("B", {0.5f}), 0}});
        Play(tested);
        // Moves the story on by hand while the sequence is playing or the gap is running. What the
        // node had still planned must be dropped.
        tested.SetNextNode(&Next());
        // Discards the start of A from the first row, which happened before the node was left, so
        // the count below covers later starts only.
        calls.Clear();

        // Three seconds is longer than the whole list would take, at most 1.0 of gap plus two
        // sequences of 0.5.
        Step(12, Quarter);

        const auto& entries = calls.Entries();
        // Searching backwards from position 0 makes this a test for a prefix. A "Finished A" from
        // the run already going is allowed and not counted.
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [](const std::string& entry) { return entry.rfind("Started", 0) == 0; }),
                  0);
        EXPECT_FALSE(tested.WaitingInGap());
    }
}

} // namespace
