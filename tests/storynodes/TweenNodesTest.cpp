/*
 * Tests the node that waits for tweens and the node that sets their progress, using probe tweens
 * on one actor that the tests drive by hand. The waiting node counts the tweens that are not yet
 * complete and moves the story on when the count reaches zero or when one of them is destroyed.
 * Its listeners matter throughout: completion, destruction and a jump elsewhere must each leave
 * the tweens without one, or a later completion could move the story again.
 */
#include "StoryNodeFixture.h"

#include "story/nodes/SetTweenProgressNode.h"
#include "story/nodes/WaitForTweenNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::SetTweenProgressNode;
using Tarn::Corvale::Vignette::Data::WaitForTweenNode;

namespace
{

class TweenNodesTest : public StoryNodeFixture
{
protected:
    void SetUp() override { props = &Actor("Props"); }

    // Repeated calls put several tweens side by side on the same actor, which is the target that
    // the nodes search.
    ProbeTween& AddTween(float progress = 0.0f)
    {
        auto& tween = props->AddComponent<ProbeTween>();
        tween.SetProgress(progress);
        return tween;
    }
    WaitForTweenNode& WaitNode()
    {
        auto& node = MakeNode<WaitForTweenNode>("WaitForTweens");
        node.SetBinder(BinderOf("Props"));
        return node;
    }

    Engine::SceneObject* props = nullptr;
};

TEST_F(TweenNodesTest, WaitingForTweensThatAreAllCompleteMovesOnAtOnce)
{
    AddTween(1.0f);
    AddTween(1.0f);
    auto& node = WaitNode();
    Play(node);
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(node.PendingTweens(), 0);
}

TEST_F(TweenNodesTest, WaitingForTwoTweensMovesOnInsideTheCallThatCompletesTheSecond)
{
    ProbeTween& first = AddTween(0.2f);
    AddTween(1.0f);
    ProbeTween& third = AddTween();
    auto& node = WaitNode();
    Play(node);
    // Of the tweens at 0.2, 1 and 0, the complete one is left out, so the count starts at 2.
    EXPECT_EQ(node.PendingTweens(), 2);

    // The two calls take the count from 2 to 1 and then to 0. No frame is stepped in between, so
    // the arrival has to happen inside SetProgress.
    third.SetProgress(1.0f);
    EXPECT_FALSE(Arrived());
    EXPECT_EQ(node.PendingTweens(), 1);
    first.SetProgress(1.0f);
    EXPECT_TRUE(Arrived());
    EXPECT_FALSE(first.Completed().HasListeners());
    EXPECT_FALSE(third.Completed().HasListeners());
}

TEST_F(TweenNodesTest, ATweenDestroyedWhileWaitingMovesOnAndTheOthersNoLongerCount)
{
    ProbeTween& gone = AddTween();
    ProbeTween& stays = AddTween();
    auto& node = WaitNode();
    Play(node);
    Engine::Destroy(gone);
    Step(2);
    EXPECT_EQ(log.Warnings(), Strings{std::string(NodePrefix) + "Tweens destroyed while waiting"});
    EXPECT_TRUE(Arrived());
    // This tween is still at 0, yet the node has let go of it: one destroyed tween ends the whole
    // wait.
    EXPECT_FALSE(stays.Completed().HasListeners());

    // The story has moved on; completing the remaining tween must not move it again.
    calls.Clear();
    stays.SetProgress(1.0f);
    EXPECT_TRUE(calls.Entries().empty());
    EXPECT_EQ(Director().GetCurrentNode(), &Next());
}

TEST_F(TweenNodesTest, ANodeLeftByOtherMeansDetachesFromEveryTween)
{
    ProbeTween& tween = AddTween();
    auto& node = WaitNode();
    Play(node);
    // Moves the story on while the tween is still at 0, so the detaching can't come from a
    // completion.
    node.SetNextNode(&Next());
    calls.Clear();
    EXPECT_FALSE(tween.Completed().HasListeners());
    tween.SetProgress(1.0f);
    EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(TweenNodesTest, NodesWithoutTweensOnTheTargetReportItAndMoveOn)
{
    auto& wait = WaitNode();
    auto& set = MakeNode<SetTweenProgressNode>("SetTweens");
    set.SetBinder(BinderOf("Props"));
    for (VignetteNode* node : std::vector<VignetteNode*>{&wait, &set})
    {
        SCOPED_TRACE(node->Name());
        log.Clear();
        calls.Clear();
        Play(*node);
        EXPECT_EQ(log.Errors(), Strings{std::string(NodePrefix) + "Unable to find Tweens on target."});
        // The message is the same for both kinds, so the context is what ties the entry to the
        // node that failed.
        EXPECT_EQ(log.Lines().back().Context, node);
        EXPECT_TRUE(Arrived());
    }
}

TEST_F(TweenNodesTest, SettingProgressUnsetsATriggeredRoutineOnlyWhenAsked)
{
    struct Case
    {
        bool unsetTrigger;
        float expected;
    };
    // With the trigger unset, the first tween accepts the new progress and goes from 0.5 to 0.75.
    // With the trigger left registered, it ignores the node and stays at 0.5. The plain tween
    // reaches 0.75 either way.
    for (const Case& c : {Case{true, 0.75f}, Case{false, 0.5f}})
    {
        SCOPED_TRACE(c.unsetTrigger);
        // Both cases use the same actor, so the tweens of the previous round must be gone before
        // the node searches it again.
        for (TweenBase* old : props->GetComponents<TweenBase>())
            Engine::DestroyImmediate(*old);
        // A triggered tween that ignores outside progress, caught half-way.
        ProbeTween& triggered = AddTween(0.5f);
        triggered.SetIgnoreSetProgressAfterTrigger(true);
        // A rate of 0 keeps the triggered tween at 0.5 by itself, so a change in its progress
        // comes from the node.
        triggered.SetTriggeredRate(0.0f);
        triggered.Trigger();
        ProbeTween& plain = AddTween();
        auto& node = MakeNode<SetTweenProgressNode>("SetTweens");
        node.SetBinder(BinderOf("Props"));
        node.SetProgress(0.75f);
        node.SetUnsetTrigger(c.unsetTrigger);
        calls.Clear();

        Play(node);

        EXPECT_FLOAT_EQ(triggered.CurrentProgress(), c.expected);
        EXPECT_EQ(triggered.IsTriggerRegistered(), !c.unsetTrigger);
        EXPECT_FLOAT_EQ(plain.CurrentProgress(), 0.75f);
        EXPECT_TRUE(Arrived());
    }
}

} // namespace
