/*
 * Plays a small graph to see which output a random choice node takes. The node links to three
 * probes with IDs 10 to 12 that wait once entered, so the graph's CurrentNode after StartVignette
 * tells which output was taken. Scripted random values make the draws repeatable.
 */
#include "StoryTestNodes.h"

#include "support/CallLog.h"

#include "platform/math/Random.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Tarn::Plotweaver::Nodes::RandomChoiceNode;

namespace
{

class RandomChoiceNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            outputs.push_back(&story.Add("Out" + std::to_string(i), 10 + i));
        Story::Link(random, {outputs[0], outputs[1], outputs[2]});
        story.Graph().Entry = &random;
    }
    // The script is static state, so it is cleared to keep it out of later tests.
    void TearDown() override { Engine::Random::ClearScript(); }

    Story story;
    // Must stay below story, whose Add runs in this initializer.
    RandomChoiceNode& random = story.Add<RandomChoiceNode>("Random", 1);
    std::vector<ProbeNode*> outputs;
    Tarn::Plotweaver::Runtime::VignettePlayer player;
};

TEST_F(RandomChoiceNodeTest, DrawsAnOutputUniformly)
{
    // With three outputs, 0.5 gives 1.5 and so index 1, and 0.99 gives 2.97 and so index 2. A draw
    // of 1.0 would give index 3 and is held to the last output.
    Engine::Random::ScriptValues({0.0f, 0.5f, 0.99f, 1.0f});
    std::vector<int> taken;
    for (int i = 0; i < 4; ++i)
    {
        player.StartVignette(story.Graph());
        taken.push_back(story.Graph().CurrentNode);
    }
    EXPECT_EQ(taken, (std::vector<int>{10, 11, 12, 12}));
}

TEST_F(RandomChoiceNodeTest, AHardwiredOutputIsAlwaysTaken)
{
    random.overrideOutput = 2;
    for (int i = 0; i < 5; ++i)
    {
        player.StartVignette(story.Graph());
        EXPECT_EQ(story.Graph().CurrentNode, 12);
    }
    // One past the last index, 2: an override is not clamped as a draw is.
    random.overrideOutput = 3;
    EXPECT_THROW(player.StartVignette(story.Graph()), Engine::IndexOutOfRangeException);
}

TEST_F(RandomChoiceNodeTest, WithoutChildrenOrThroughAnUnconnectedOutputTheGraphEnds)
{
    random.Children.clear();
    player.StartVignette(story.Graph());
    EXPECT_FALSE(player.IsPlaying());

    Story::Link(random, {nullptr});
    player.StartVignette(story.Graph());
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
