/*
 * Starts tiny graphs in a player and checks where the story stands after a jump node and after log
 * nodes.
 */
#include "StoryTestNodes.h"

#include "support/LogCapture.h"

#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;

namespace
{

TEST(JumpNodeTest, MovesToItsOnlyChildEndsWithoutOneAndStaysWithSeveral)
{
    struct Case
    {
        int children;
        bool playing;
        int current;
    };
    // One child is followed to node 2, where the probe holds the story. With none the vignette
    // ends and the current node becomes -1. With two there is no single way on, so the player
    // stays on the jump itself, node 1, and keeps playing.
    const Case cases[] = {{1, true, 2}, {0, false, -1}, {2, true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        Story story;
        auto& jump = story.Add<JumpNode>("Jump", 1);
        ProbeNode& next = story.Add("Next", 2);
        // Repeats the same child, as only the count matters to the jump.
        jump.Children.assign(static_cast<std::size_t>(c.children), Engine::Ref<VignetteNode>(&next));
        story.Graph().Entry = &jump;
        Tarn::Plotweaver::Runtime::VignettePlayer player;

        player.StartVignette(story.Graph());

        EXPECT_EQ(player.IsPlaying(), c.playing);
        EXPECT_EQ(story.Graph().CurrentNode, c.current);
    }
}

TEST(LogNodeTest, WritesItsMessageAndMovesOnEvenWhenEmpty)
{
    Testing::LogCapture log;
    Story story;
    auto& hello = story.Add<LogNode>("Hello", 1);
    // The braces must reach the log as they stand: the message is not treated as a format string.
    hello.Message = "hello {0}";
    auto& quiet = story.Add<LogNode>("Quiet", 2);
    ProbeNode& end = story.Add("End", 3);
    Story::Link(hello, {&quiet});
    Story::Link(quiet, {&end});
    story.Graph().Entry = &hello;
    Tarn::Plotweaver::Runtime::VignettePlayer player;

    player.StartVignette(story.Graph());

    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"hello {0}", ""}));
    EXPECT_EQ(log.Lines()[0].Context, &hello);
    EXPECT_EQ(story.Graph().CurrentNode, 3);
}

} // namespace
