/*
 * Checks how a list plays its entries one after another on a single player, with a gap before and
 * after each sequence. The list advances in two ways: its update spends gap time, and the player's
 * Finished event ends an entry. Listeners write each start and end with its game time into the
 * call log, so a test compares one timeline of strings. Entries are written as gap before,
 * sequence, gap after.
 */
#include "SequencerFixture.h"

#include "sequencer/SequenceList.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Sequencer::SequenceList;
using Tarn::Corvale::Sequencer::SequenceListEntry;
using Strings = std::vector<std::string>;

namespace
{

// A power of two, so times add up exactly and print as short decimals such as 0.75.
constexpr double Frame = 1.0 / 16.0;

class SequenceListTest : public SequencerFixture
{
protected:
    // These listeners are added before the list adds its own, and so an end is logged ahead of
    // what the list does in response to it.
    SequenceListTest() : player(MakePlayer())
    {
        // After the components' steps, as the owning story node's step would be.
        world.AddPhaseHandler(Engine::FramePhase::Update, [this] { list.Update(Engine::Time::DeltaTime()); });
        player.Started().AddListener(
            [this] { calls.Add(Engine::Format("{0} starts at {1}", player.Sequence()->Name(), Now())); });
        player.Finished().AddListener(
            [this] { calls.Add(Engine::Format("{0} ends at {1}", player.Sequence()->Name(), Now())); });
    }

    // A sequence of one probe of `length` seconds that records nothing.
    SequenceGraph& Lasting(std::string name, float length)
    {
        SequenceGraph& graph = NewSequence(std::move(name));
        AddProbe(AddTrack(graph), "P", 0, length).calls = nullptr;
        return graph;
    }

    void Start(std::vector<SequenceListEntry> entries, bool loop)
    {
        // Taken before the list starts, because an entry without a gap starts playing inside that
        // call and already logs a time.
        startedAt = world.Clock().gameTime;
        list.Start(player, entries, loop, [this] { calls.Add(Engine::Format("done at {0}", Now())); });
    }

    // Game seconds since Start.
    double Now() const { return world.Clock().gameTime - startedAt; }

    SequencePlayer& player;
    SequenceList list;
    double startedAt = 0;
};

TEST_F(SequenceListTest, GapsComeBeforeAndAfterEachSequence)
{
    SequenceGraph& a = Lasting("A", 0.25f);
    SequenceGraph& b = Lasting("B", 0.25f);
    // A ends at 0.75; its gap of 1 and B's gap of 0.25 add up, which puts B at 2.
    Start({{0.5f, &a, 1.0f}, {0.25f, &b, 0}}, false);
    EXPECT_TRUE(list.WaitingInGap());
    Step(64, Frame);
    EXPECT_EQ(calls.Take(),
              (Strings{"A starts at 0.5", "A ends at 0.75", "B starts at 2", "B ends at 2.25", "done at 2.25"}));
    EXPECT_FALSE(list.IsRunning());
}

TEST_F(SequenceListTest, GapTimeThatOverranCarriesOver)
{
    // A takes no time, so the differences between the logged times come from the gaps alone.
    SequenceGraph& a = Lasting("A", 0);
    // Frames of 0.25 s: the first gap of 0.3 s is spent after 0.5 s, overrunning by 0.2; the second
    // gap of 0.3 s then has only 0.1 s left and is spent one frame later.
    Start({{0.3f, &a, 0}, {0.3f, &a, 0}}, false);
    Step(4, 0.25);
    EXPECT_EQ(calls.Take(),
              (Strings{"A starts at 0.5", "A ends at 0.5", "A starts at 0.75", "A ends at 0.75", "done at 0.75"}));
}

TEST_F(SequenceListTest, ALoopingListStartsAgainAfterTheLastGap)
{
    SequenceGraph& a = Lasting("A", 0.25f);
    SequenceGraph& b = Lasting("B", 0.25f);
    // After B ends at 0.75, its gap of 0.5 and A's gap of 0.25 lead to the second pass at 1.5.
    Start({{0.25f, &a, 0}, {0, &b, 0.5f}}, true);
    // 31 frames are 1.9375 s, just short of B's second end at 2, so index 1 is still current.
    Step(31, Frame);
    EXPECT_EQ(calls.Take(), (Strings{"A starts at 0.25", "A ends at 0.5", "B starts at 0.5", "B ends at 0.75",
                                     "A starts at 1.5", "A ends at 1.75", "B starts at 1.75"}));
    EXPECT_EQ(list.CurrentIndex(), 1);
}

TEST_F(SequenceListTest, ALoopingListThatTakesNoTimePlaysOnePassPerFrame)
{
    SequenceGraph& a = NewSequence("A");
    // An entry with a null sequence is passed over without an event. Were a pass not limited to
    // one per frame, this call would not return.
    Start({{0, &a, 0}, {0, nullptr, 0}, {0, &a, 0}}, true);
    EXPECT_EQ(calls.Count("A starts at 0"), 2) << "one pass, then the list waits for the next frame";
    calls.Clear();
    Step(3, Frame);
    EXPECT_EQ(calls.Entries().size(), 12u) << "two sequences, each started and ended, per frame";
    EXPECT_TRUE(list.IsRunning());
}

TEST_F(SequenceListTest, AListThatWasStoppedNeverMovesOn)
{
    SequenceGraph& a = Lasting("A", 0.25f);
    Start({{0, &a, 0}, {0, &a, 0}}, false);
    EXPECT_EQ(player.Finished().ListenerCount(), 2) << "the fixture's and the list's";
    // Stopping detaches the list from the player but leaves the player running: A still ends,
    // while neither the second entry nor the done event follows.
    list.Stop();
    EXPECT_EQ(player.Finished().ListenerCount(), 1);
    Step(16, Frame);
    EXPECT_EQ(calls.Take(), (Strings{"A starts at 0", "A ends at 0.25"}));
}

TEST_F(SequenceListTest, AListRestartedFromItsDoneCallbackRunsAfresh)
{
    SequenceGraph& a = Lasting("A", 0);
    int rounds = 0;
    const std::vector<SequenceListEntry> entries{{0, &a, 0}};
    // The callback refers to itself, so it has to be a named std::function that outlives the
    // calls.
    std::function<void()> again = [&]
    {
        if (++rounds < 3)
            list.Start(player, entries, false, again);
    };
    // All three rounds nest inside this call, since the sequence takes no time. The list must have
    // finished its own bookkeeping before it invokes the callback, or the outer round would
    // overwrite the inner one.
    list.Start(player, entries, false, again);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(calls.Count("A starts at 0"), 3);
    EXPECT_FALSE(list.IsRunning());
}

} // namespace
