/*
 * Steps a world of 50 objects, each with an enabled and a disabled component, and expects ten
 * frames after a warm-up to leave the allocation count unchanged.
 */
#include "support/AllocationCounter.h"
#include "support/Recorder.h"
#include "support/SceneFixture.h"

namespace
{

class FrameAllocationTest : public Testing::SceneFixture
{
};

TEST_F(FrameAllocationTest, ASteadyStateFrameAllocatesNothing)
{
    for (int i = 0; i < 50; ++i)
    {
        auto& object = Create("Object");
        object.AddComponent<Testing::Recorder>();
        object.AddComponent<Testing::Recorder>().SetEnabled(false);
    }
    world.AddPhaseHandler(Engine::FramePhase::Render, [] {});
    Step(2); // first-frame steps and any first-use growth
    // Read after the setup and warm-up, whose allocations are allowed.
    const auto before = Testing::AllocationCount();
    Step(10);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

} // namespace
