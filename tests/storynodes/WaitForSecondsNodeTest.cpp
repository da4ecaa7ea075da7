#include "StateNodeFixture.h"

#include "story/nodes/WaitForSecondsNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Vignette::Data::WaitForSecondsNode;

namespace
{

class WaitForSecondsNodeTest : public StateNodeFixture
{
};

TEST_F(WaitForSecondsNodeTest, WaitsGameTimeUnderTheTimeScale)
{
    struct Case
    {
        float seconds;
        double timeScale;
        double frame;
        int frames; // frame steps until the node moves on
    };
    for (const Case& c : {Case{2.0f, 0.5, 1.0 / 60.0, 240}, // 4 s of real time
                          Case{2.0f, 1.0, 1.0 / 60.0, 120}, Case{0.5f, 2.0, 0.1, 3},
                          Case{0.25f, 1.0, 0.1, 3}, // the first frame whose time has reached the end
                          Case{0.0f, 1.0, 1.0 / 60.0, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale << ", frames of " << c.frame);
        world.SetTimeScale(c.timeScale);
        Step(3); // the story starts some time after the world did
        auto& node = MakeNode<WaitForSecondsNode>("Wait");
        node.SetSeconds(c.seconds);
        calls.Clear();
        Play(node);
        EXPECT_FALSE(Arrived()) << "never inside Enter";
        EXPECT_EQ(StepUntil([&] { return Arrived(); }, 2000, c.frame), c.frames);
    }
}

} // namespace
