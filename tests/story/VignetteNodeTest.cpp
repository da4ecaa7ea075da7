/*
 * Checks the rules a single VignetteNode applies to its outputs: how many children it may have,
 * whether any is empty, and what happens when it skips or selects one. The first tests use bare
 * nodes and need no player. The NodeMovesTest fixture adds a player, because Skip and Choose act
 * on a running graph, and the outcome is then read from the player, the graph's CurrentNode and
 * the call log. The last tests cover the printed form and the searches for children of a given
 * kind.
 */
#include "StoryTestNodes.h"

#include "support/CallLog.h"

#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/OutletNode.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/VignettePlayer.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::Nodes::OutletNode;
using Tarn::Plotweaver::Nodes::RandomChoiceNode;

namespace
{

TEST(VignetteNodeTest, ChildCountsAreCheckedAgainstTheOutputRule)
{
    struct Case
    {
        const char* kind;
        VignetteNode* node;
        int children;
        bool valid;
    };
    Story story;
    auto& passthrough = story.Add<LogNode>("Log", 1);
    auto& once = story.Add<JumpNode>("Jump", 2);
    auto& none = story.Add<OutletNode>("Outlet", 3);
    auto& variable = story.Add<RandomChoiceNode>("Random", 4);
    // A passthrough node accepts no child or one, a static node exactly its fixed number, and a
    // variable node either count tried here.
    const Case cases[] = {
        {"passthrough", &passthrough, 0, true},
        {"passthrough", &passthrough, 1, true},
        {"passthrough", &passthrough, 2, false},
        {"static 1", &once, 0, false},
        {"static 1", &once, 1, true},
        {"static 1", &once, 2, false},
        {"static 0", &none, 0, true},
        {"static 0", &none, 1, false},
        {"variable", &variable, 0, true},
        {"variable", &variable, 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " with " + std::to_string(c.children));
        // Only the number of entries matters to this check, so the same node may fill every slot,
        // even as a child of itself.
        c.node->Children.assign(static_cast<std::size_t>(c.children), Engine::Ref<VignetteNode>(&passthrough));
        EXPECT_EQ(c.node->ValidateChildrenCount(), c.valid);
    }
}

TEST(VignetteNodeTest, EmptyOutputsFailTheNullCheck)
{
    Story story;
    ProbeNode& node = story.Add("Node", 1);
    EXPECT_TRUE(node.ValidateNullChildren());
    // One valid child does not make up for an empty one: a single null in the list fails the
    // check.
    Story::Link(node, {&node, nullptr});
    EXPECT_FALSE(node.ValidateNullChildren());
    {
        // The inner story owns the node and is destroyed at the end of this block, while the outer
        // node keeps its reference.
        Story gone;
        Story::Link(node, {&gone.Add("Gone", 2)});
    }
    EXPECT_FALSE(node.ValidateNullChildren()) << "a node whose memory is gone counts as empty";
}

class NodeMovesTest : public ::testing::Test
{
protected:
    void SetUp() override { ProbeNode::Calls = &calls; }
    void TearDown() override { ProbeNode::Calls = nullptr; }

    Testing::CallLog calls;
    Story story;
    // Declared last and therefore destroyed first, while the story and the log it may still reach
    // are alive.
    Tarn::Plotweaver::Runtime::VignettePlayer player;
};

TEST_F(NodeMovesTest, SkipMovesOnlyWhenThereIsOneChild)
{
    struct Case
    {
        int children;
        bool result;
        bool playing;
        const char* current;
    };
    // One child: the move happens and Skip returns true. Two: the choice is ambiguous, so Skip
    // returns false and the node stays current. None: Skip also returns false, but the graph ends,
    // so a false result alone does not mean that the story still plays.
    const Case cases[] = {{1, true, true, "Next"}, {2, false, true, "Node"}, {0, false, false, "none"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        Story local;
        ProbeNode& node = local.Add("Node", 1);
        ProbeNode& next = local.Add("Next", 2);
        node.Children.assign(static_cast<std::size_t>(c.children), Engine::Ref<VignetteNode>(&next));
        local.Graph().Entry = &node;
        player.StartVignette(local.Graph());
        calls.Clear();

        bool result = false;
        // Skip runs inside the node's own update, and its return value is carried out through the
        // captured local, which is set by the time Update returns.
        node.onUpdate = [&result](ProbeNode& self) { result = self.Skip(); };
        node.Update();

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(player.IsPlaying(), c.playing);
        const int current = local.Graph().CurrentNode;
        // Node has id 1 and Next id 2; after the graph has ended CurrentNode is -1, which reads as
        // none.
        EXPECT_STREQ(current == 1 ? "Node" : current == 2 ? "Next" : "none", c.current);
    }
}

TEST_F(NodeMovesTest, SelectingAMissingOutputFailsBeforeAnythingChanges)
{
    ProbeNode& node = story.Add("Intro", 1);
    ProbeNode& next = story.Add("Next", 2);
    // Two outputs to the same node make 0 and 1 the valid indexes. The loop below tries 2, just
    // past the end, and -1, just before the start.
    Story::Link(node, {&next, &next});
    story.Graph().Entry = &node;
    player.StartVignette(story.Graph());
    calls.Clear();

    for (int index : {2, -1})
    {
        SCOPED_TRACE(index);
        try
        {
            node.Choose(index);
            FAIL() << "expected an index error";
        }
        catch (const Engine::IndexOutOfRangeException& error)
        {
            EXPECT_EQ(error.Message(), "Unable to select child " + std::to_string(index) +
                                           " of vignette node Introsince it only has 2 children");
        }
    }
    // No Exit and no Enter may be logged: the index is checked before the current node is left.
    EXPECT_TRUE(calls.Entries().empty());
    EXPECT_EQ(story.Graph().CurrentNode, 1);
}

TEST(VignetteNodeTest, PrintsItsNameAndId)
{
    Story story;
    EXPECT_EQ(story.Add("Intro", 7).ToString(), "Intro (ID:7)");
}

TEST(VignetteNodeTest, FindsChildrenAndDescendantsOfAKind)
{
    // Start -> [Out1, Jump, none, Out1]; Jump -> [Out2, Start]; Out2 is an outlet too.
    Story story;
    auto& start = story.Add<OutletNode>("Start", 1);
    auto& out1 = story.Add<OutletNode>("Out1", 2);
    auto& jump = story.Add<JumpNode>("Jump", 3);
    auto& out2 = story.Add<OutletNode>("Out2", 4);
    Story::Link(start, {&out1, &jump, nullptr, &out1});
    Story::Link(jump, {&out2, &start});

    Strings children;
    for (const OutletNode* outlet : start.GetAllChildrenOfType<OutletNode>())
        children.push_back(outlet->Name());
    // Direct children keep their duplicates, so Out1 appears once for each of its two slots. Jump
    // is no outlet and the empty slot is skipped.
    EXPECT_EQ(children, (Strings{"Out1", "Out1"}));

    Strings descendants;
    // Unlike the direct search, this one includes the node it starts from and lists each node
    // once. Jump is not in the result, but its children are still searched, which is how Out2 is
    // found.
    for (const OutletNode* outlet : start.GetAllChildrenOfTypeRecursively<OutletNode>())
        descendants.push_back(outlet->Name());
    // The last child is visited first: Out1 (index 3), then Jump's last child Start (seen), Out2.
    EXPECT_EQ(descendants, (Strings{"Start", "Out1", "Out2"}));
}

} // namespace
