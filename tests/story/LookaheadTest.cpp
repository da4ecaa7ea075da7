/*
 * Tests the two searches for a node of a given kind, here TargetNode. ValidateLookahead goes down
 * the connected paths, gathers messages and remembers visited nodes in a set. Lookahead follows
 * the one path that the nodes would choose now and returns the node it finds, or null. Both start
 * directly on hand-linked nodes, without a player.
 */
#include "StoryTestNodes.h"

#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/NodeNesting.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/graph/VignetteException.h"

#include "platform/math/Random.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Strings = std::vector<std::string>;
using Tarn::Plotweaver::Graph::ContentValidation;
using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::Nodes::RandomChoiceNode;
using Tarn::Plotweaver::Nodes::SubgraphNode;
using Tarn::Plotweaver::Runtime::NodeNesting;
using Tarn::Plotweaver::Runtime::VignetteDataException;

namespace
{

struct Checked
{
    bool result;
    Strings errors;
};

Checked Validate(VignetteNode& node, bool mustFindNode)
{
    ContentValidation validation;
    // A fresh set for each call: the cases share nodes, and one left over from an earlier case
    // would be taken for a loop.
    std::unordered_set<const VignetteNode*> visited;
    Checked checked{node.ValidateLookahead<TargetNode>(validation, visited, mustFindNode), {}};
    for (const auto& item : validation.validations)
        checked.errors.push_back(item.message);
    return checked;
}

TEST(LookaheadTest, ValidationChecksThatEveryPathReachesTheKind)
{
    // Jump -> Target; Branch -> [Jump, End]; Diamond: Branch -> [Left, Right] -> Join -> Target;
    // Log does not take part.
    Story story;
    auto& target = story.Add<TargetNode>("Target", 1);
    auto& jump = story.Add<JumpNode>("Jump", 2);
    Story::Link(jump, {&target});
    auto& end = story.Add<JumpNode>("End", 3);
    auto& partial = story.Add<BranchNode>("Partial", 4);
    // The Jump path reaches the target and the End path has no child. The message from End comes
    // first, and the branch adds its summary after it.
    Story::Link(partial, {&jump, &end});
    auto& left = story.Add<JumpNode>("Left", 5);
    auto& right = story.Add<JumpNode>("Right", 6);
    auto& join = story.Add<JumpNode>("Join", 7);
    auto& diamond = story.Add<BranchNode>("Diamond", 8);
    Story::Link(diamond, {&left, &right});
    Story::Link(left, {&join});
    Story::Link(right, {&join});
    // Join is reached through Left and again through Right. Visited nodes stay in the set, so the
    // second arrival counts as a loop although nothing links back, and the diamond fails.
    Story::Link(join, {&target});
    auto& log = story.Add<LogNode>("Log", 9);
    auto& toLog = story.Add<JumpNode>("ToLog", 10);
    Story::Link(toLog, {&log});
    auto& open = story.Add<BranchNode>("Open", 11);
    Story::Link(open, {&jump, nullptr});

    struct Case
    {
        const char* name;
        VignetteNode* node;
        bool mustFindNode;
        Checked expected;
    };
    // With mustFindNode false, the messages about a path that ends and about a node that does not
    // take part are dropped, but the result stays false. The message that only some children reach
    // the kind is kept in both modes.
    const Case cases[] = {
        {"jump to target", &jump, true, {true, {}}},
        {"the target itself", &target, true, {true, {}}},
        {"one path ends",
         &partial,
         true,
         {false,
          {"TargetNode Lookahead not found before end of graph",
           "Some children TargetNode Lookahead terminate, but not all"}}},
        {"one path ends, not required",
         &partial,
         false,
         {false, {"Some children TargetNode Lookahead terminate, but not all"}}},
        {"paths that join",
         &diamond,
         true,
         {false,
          {"Loop detected in TargetNode Lookahead, additional errors may be present but stopped checking",
           "Some children TargetNode Lookahead terminate, but not all"}}},
        {"a kind that does not take part",
         &toLog,
         true,
         {false, {"TargetNode Lookahead not supported for LogNode node"}}},
        {"a kind that does not take part, not required", &toLog, false, {false, {}}},
        {"an unconnected output is skipped", &open, true, {true, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Checked checked = Validate(*c.node, c.mustFindNode);
        EXPECT_EQ(checked.result, c.expected.result);
        EXPECT_EQ(checked.errors, c.expected.errors);
    }
}

TEST(LookaheadTest, FollowsThePathTheStoryWouldTake)
{
    Story story;
    auto& target = story.Add<TargetNode>("Target", 1);
    auto& jump = story.Add<JumpNode>("Jump", 2);
    Story::Link(jump, {&target});
    auto& branch = story.Add<BranchNode>("Branch", 3);
    auto& log = story.Add<LogNode>("Log", 4);
    Story::Link(branch, {&log, &jump});
    auto& random = story.Add<RandomChoiceNode>("Random", 5);
    Story::Link(random, {&log, &jump});

    EXPECT_EQ(jump.Lookahead<TargetNode>(), &target);
    EXPECT_EQ(branch.Lookahead<TargetNode>(), nullptr) << "output 0 leads to a kind that does not take part";
    branch.condition = true;
    EXPECT_EQ(branch.Lookahead<TargetNode>(), &target);
    // The override wins over the condition, which is still true, and sends the search back to
    // output 0, the log.
    branch.overrideOutput = 0;
    EXPECT_EQ(branch.Lookahead<TargetNode>(), nullptr);

    // Each search takes one value: 0.9 picks the second of the two children, the jump, and 0.1 the
    // first, the log. Once the children are cleared the random node gives null, where a jump
    // without a child throws.
    Engine::Random::ScriptValues({0.9f, 0.1f});
    EXPECT_EQ(random.Lookahead<TargetNode>(), &target);
    EXPECT_EQ(random.Lookahead<TargetNode>(), nullptr);
    random.Children.clear();
    EXPECT_EQ(random.Lookahead<TargetNode>(), nullptr);

    EXPECT_FALSE(log.SupportsLookahead<TargetNode>());
    EXPECT_TRUE(story.Add<SubgraphNode>("Sub", 6).SupportsLookahead<TargetNode>());
    // Asked directly, the log node throws, while a branch or random node that leads to it gives
    // null. The try block lets the test compare the text as well as the type.
    try
    {
        log.Lookahead<TargetNode>();
        FAIL() << "expected a not-implemented error";
    }
    catch (const Engine::NotImplementedException& error)
    {
        EXPECT_STREQ(error.what(), "TargetNode Lookahead not supported for LogNode node");
    }
}

TEST(LookaheadTest, AJumpWithoutExactlyOneChildFails)
{
    Story story;
    auto& jump = story.Add<JumpNode>("Jump", 1);
    auto& target = story.Add<TargetNode>("Target", 2);
    for (int count : {0, 2})
    {
        SCOPED_TRACE(count);
        // Two links to one target would lead to the same place, yet the jump refuses: it checks
        // the count, not where the links go.
        jump.Children.assign(static_cast<std::size_t>(count), Engine::Ref<VignetteNode>(&target));
        try
        {
            jump.Lookahead<TargetNode>();
            FAIL() << "expected a data error";
        }
        catch (const VignetteDataException& error)
        {
            EXPECT_EQ(error.Message(), "The actual number of children (" + std::to_string(count) +
                                           ") does not match the expected number of children (1).");
        }
    }
}

TEST(LookaheadTest, ALoopOfJumpsFailsInsteadOfRecursingWithoutEnd)
{
    Story story;
    auto& a = story.Add<JumpNode>("A", 1);
    auto& b = story.Add<JumpNode>("B", 2);
    Story::Link(a, {&b});
    Story::Link(b, {&a});

    EXPECT_THROW(a.Lookahead<TargetNode>(), VignetteDataException);
    // The exception leaves through the nested calls, and the depth has to be counted back down on
    // the way; otherwise the next search would start from a false depth.
    EXPECT_EQ(NodeNesting::Depth(), 0);
    // Validation finds the loop through its visited set: A, B, then A again. Each jump has a
    // single child, so no summary about some children follows.
    const Checked checked = Validate(a, true);
    EXPECT_EQ(checked.errors,
              Strings{"Loop detected in TargetNode Lookahead, additional errors may be present but stopped checking"});
}

} // namespace
