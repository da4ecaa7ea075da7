/*
 * Counts allocations while a looping sequence of three tracks runs, and expects none after a
 * warm-up. The call logs are switched off, as building their strings would be counted too.
 */
#include "SequencerFixture.h"

#include "support/AllocationCounter.h"

#include "sequencer/WaitNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Sequencer::Data::WaitNode;

namespace
{

class SequenceFrameAllocationTest : public SequencerFixture
{
};

TEST_F(SequenceFrameAllocationTest, ALoopingSequenceAllocatesNothingPerFrame)
{
    SequenceGraph& graph = NewSequence();
    for (int t = 0; t < 3; ++t)
    {
        Tarn::Plotweaver::VignetteData::VignetteNode* previous = &AddTrack(graph);
        for (int c = 0; c < 4; ++c)
        {
            auto& wait = Link<WaitNode>(*previous, "Wait");
            wait.SetStartTimeUse(TimeUse::RelativeToPrevious);
            // The waits of the tracks add up to 0.35, 0.4 and 0.45 s, so their clips end in
            // different frames.
            wait.SetDuration(0.05f * static_cast<float>(1 + (c + t) % 3));
            previous = &wait;
        }
        // The start is fixed, so the action falls at 0.1 s although it is linked behind the waits.
        AddAction(*previous, "Act", 0.1f).calls = nullptr;
    }
    SequencePlayer& player = MakePlayer();
    player.Play(&graph, true);
    Step(120); // two seconds: several passes, each with a reset, a re-sort and end actions
    const auto before = Testing::AllocationCount();
    Step(300);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

} // namespace
