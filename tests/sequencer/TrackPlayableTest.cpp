/*
 * Builds track and sequence playables from small node graphs and checks which clips they hold, in
 * which order and with which times. AddProbe links a new node after the one it is given and
 * returns it, so passing each result on makes the chain that a track walks. The playables do this
 * work in their constructors, so the tests read Clips(), Tracks() and the captured log straight
 * after construction.
 */
#include "SequencerFixture.h"

#include "sequencer/SequencePlayable.h"
#include "sequencer/TrackPlayable.h"
#include "sequencer/WaitNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Sequencer::SequencePlayable;
using Tarn::Corvale::Sequencer::TrackPlayable;
using Tarn::Corvale::Sequencer::Data::WaitNode;
using Strings = std::vector<std::string>;

namespace
{

class TrackPlayableTest : public SequencerFixture
{
protected:
    // "name start-end" for each clip of the track, in play order.
    static Strings Windows(const TrackPlayable& track)
    {
        Strings windows;
        for (const auto& clip : track.Clips())
            windows.push_back(Engine::Format("{0} {1}-{2}", clip->Source().Name(), clip->StartTime(), clip->EndTime()));
        return windows;
    }
};

TEST_F(TrackPlayableTest, ClipTimesFollowTheChainAndTheTrackSortsThem)
{
    SequenceGraph& graph = NewSequence();
    TrackNode& track = AddTrack(graph);
    // A runs 2-5 and B starts 0.5 after A's end, at 5.5. C gives a plain start of 1, so it ignores
    // B and runs 1-1.5, and D follows C's end at 1.5. Relative times are resolved along the chain
    // and the sort by start comes after; sorting first would tie B and D to the wrong neighbours.
    ProbeNode& a = AddProbe(track, "A", 2, 3);
    ProbeNode& b = AddProbe(a, "B", 0.5f, 1, TimeUse::RelativeToPrevious);
    ProbeNode& c = AddProbe(b, "C", 1, 0.5f);
    AddProbe(c, "D", 0, 0.25f, TimeUse::RelativeToPrevious);

    // 0.5 + 1: the node alone does not know A's end, so B's real window of 5.5-6.5 is found only
    // in the playable.
    EXPECT_FLOAT_EQ(b.EndTime(), 1.5f) << "a relative node's own end is an offset";
    const TrackPlayable playable(&track);
    EXPECT_EQ(Windows(playable), (Strings{"C 1-1.5", "D 1.5-1.75", "A 2-5", "B 5.5-6.5"}));
}

TEST_F(TrackPlayableTest, EqualStartsOrderByEndThenKeepChainOrder)
{
    SequenceGraph& graph = NewSequence();
    TrackNode& track = AddTrack(graph);
    ProbeNode& a = AddProbe(track, "A", 1, 2);
    ProbeNode& b = AddProbe(a, "B", 1, 1);
    ProbeNode& c = AddProbe(b, "C", 1, 2);
    // C ends at 3 and the offset of -2 takes D's start back to 1. A, C and D therefore tie at 1-3
    // and must keep the order in which they were linked, while B ends sooner and moves ahead of
    // them.
    AddProbe(c, "D", -2, 2, TimeUse::RelativeToPrevious); // overlaps C: starts at 1 too

    const TrackPlayable playable(&track);
    EXPECT_EQ(Windows(playable), (Strings{"B 1-2", "A 1-3", "C 1-3", "D 1-3"}));
}

TEST_F(TrackPlayableTest, AChainEndsAtItsFirstChildThatIsNoClip)
{
    SequenceGraph& graph = NewSequence();
    TrackNode& empty = AddTrack(graph);
    TrackNode& notAClip = AddTrack(graph);
    Link<TrackNode>(notAClip, "Stray");
    TrackNode& cut = AddTrack(graph);
    ProbeNode& first = AddProbe(cut, "First", 0.5f, 1, TimeUse::RelativeToPrevious);
    // A node that is no clip ends the walk, so Unreached stays out although it is a proper clip
    // itself.
    TrackNode& stray = Link<TrackNode>(first, "Stray");
    AddProbe(stray, "Unreached", 0, 1);

    EXPECT_TRUE(TrackPlayable(&empty).Clips().empty());
    EXPECT_TRUE(TrackPlayable(&notAClip).Clips().empty());
    EXPECT_EQ(Windows(TrackPlayable(&cut)), (Strings{"First 0.5-1.5"})) << "a relative first clip starts at its offset";
}

TEST_F(TrackPlayableTest, AClipThatCannotBeConvertedIsLeftOutAndTheChainGoesOn)
{
    SequenceGraph& graph = NewSequence();
    TrackNode& track = AddTrack(graph);
    ProbeNode& a = AddProbe(track, "A", 1, 1);
    // Broken would end at 2 + 5 = 7, yet C starts at 2.5, which is A's end plus 0.5. A clip that
    // fails to convert does not move the point from which the next relative start is measured.
    ProbeNode& broken = AddProbe(a, "Broken", 0, 5, TimeUse::RelativeToPrevious);
    broken.failConversion = true;
    AddProbe(broken, "C", 0.5f, 1, TimeUse::RelativeToPrevious);

    const TrackPlayable playable(&track);
    EXPECT_EQ(Windows(playable), (Strings{"A 1-2", "C 2.5-3.5"}));
    EXPECT_EQ(log.Errors(), (Strings{PlayableLine(Engine::Format(
                                "Clip Track:{0} threw an Exception converting to Playable", broken.NodeID))}));
    // An ASSERT, because back() on an empty list is undefined. The exception's own text is the
    // last line captured and is not among Errors().
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().Text.find("no playable for Broken"), std::string::npos);
}

TEST_F(TrackPlayableTest, AClipChainThatLinksBackPlaysTheClipsBeforeTheRepeatAndFailsValidation)
{
    // A -> B -> C -> B: without the guard the build would walk B and C without end.
    SequenceGraph& graph = NewSequence("Loops");
    TrackNode& track = AddTrack(graph);
    ProbeNode& a = AddProbe(track, "A", 0, 1);
    ProbeNode& b = AddProbe(a, "B", 0, 1, TimeUse::RelativeToPrevious);
    ProbeNode& c = AddProbe(b, "C", 0, 1, TimeUse::RelativeToPrevious);
    c.Children.emplace_back(&b);
    SequencePlayer& player = MakePlayer();

    const SequencePlayable run(&graph, &player);
    ASSERT_EQ(run.Tracks().size(), 1u);
    EXPECT_EQ(Windows(*run.Tracks()[0]), (Strings{"A 0-1", "B 1-2", "C 2-3"}));
    EXPECT_EQ(log.Errors(), (Strings{PlayableLine(Engine::Format(
                                "Track Loops:{0} links back to clip B (ID:{1}): the clips before the repeat play once",
                                track.NodeID, b.NodeID))}));

    const auto validation = track.Validate();
    ASSERT_EQ(validation.validations.size(), 1u);
    EXPECT_EQ(validation.validations[0].message,
              Engine::Format("(ID:{0}) The clip chain links back to B (ID:{1}): its clips would repeat without end.",
                             track.NodeID, b.NodeID));
}

TEST_F(TrackPlayableTest, BrokenShapesAreReportedAndTheRestIsBuilt)
{
    SequenceGraph& graph = NewSequence("Shapes");
    AddProbe(AddTrack(graph), "Kept", 0, 1);
    auto& wait = MakeAsset<WaitNode>("Wait");
    // The good track comes first and the two bad children after it, and the errors are expected in
    // that same child order.
    graph.Entry->Children.emplace_back(&wait);
    graph.Entry->Children.emplace_back(nullptr);
    SequencePlayer& player = MakePlayer();

    const SequencePlayable run(&graph, &player);
    EXPECT_EQ(run.Tracks().size(), 1u);
    EXPECT_EQ(log.Errors(),
              (Strings{PlayableLine("SequenceOpen child is Tarn.Corvale.Sequencer.Data.WaitNode, not TrackNode."),
                       PlayableLine("SequenceOpen child is <null>, not TrackNode.")}));

    struct Case
    {
        const char* name;
        Tarn::Plotweaver::VignetteData::VignetteNode* entry;
        const char* error;
    };
    auto& trackEntry = MakeAsset<TrackNode>("Track");
    for (const Case& entryCase : {Case{"no entry", nullptr, "SequenceGraph entry is <null>, not SequenceOpenNode."},
                                  Case{"a track", &trackEntry,
                                       "SequenceGraph entry is Tarn.Corvale.Sequencer.Data.TrackNode, not "
                                       "SequenceOpenNode."}})
    {
        SCOPED_TRACE(entryCase.name);
        // The log still holds what the earlier part or case wrote, and each case expects exactly
        // one error.
        log.Clear();
        SequenceGraph& wrong = NewSequence();
        wrong.Entry = entryCase.entry;
        const SequencePlayable empty(&wrong, &player);
        EXPECT_TRUE(empty.Tracks().empty());
        EXPECT_EQ(log.Errors(), (Strings{PlayableLine(entryCase.error)}));
    }
}

TEST_F(TrackPlayableTest, MissingArgumentsAreNamed)
{
    SequenceGraph& graph = NewSequence();
    SequencePlayer& player = MakePlayer();
    // Runs make and returns the parameter name carried by the exception. If nothing is thrown a
    // fixed text comes back, so the comparison fails with a readable value; an exception of
    // another type leaves the lambda and fails the test.
    const auto paramOf = [](auto&& make)
    {
        try
        {
            make();
        }
        catch (const Engine::ArgumentNullException& error)
        {
            return error.ParamName();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(paramOf([&] { SequencePlayable(nullptr, &player); }), "source");
    EXPECT_EQ(paramOf([&] { SequencePlayable(&graph, nullptr); }), "player");
    EXPECT_EQ(paramOf([] { TrackPlayable(nullptr); }), "source");
}

} // namespace
