/*
 * Tests a node that waits for a gaze switch to trigger, or for a super switch to do so through its
 * sub-switch. The tests drive the switch with the pointer or complete it directly, then check
 * whether the story arrived and whether the node's listener is gone. A switch that has triggered
 * before the node plays ends the wait at once, unless it is disabled and the node is set to reset
 * it. Destroying the switch ends the wait too, with a warning.
 */
#include "SwitchNodeFixture.h"

#include "input/GazeSubSwitch.h"
#include "story/nodes/WaitForContinuousSwitchNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Vignette::Data::WaitForContinuousSwitchNode;

namespace
{

class WaitForContinuousSwitchNodeTest : public SwitchNodeFixture
{
protected:
    WaitForContinuousSwitchNode& WaitNode(const std::string& target, bool resetIfInactive = false)
    {
        auto& node = MakeNode<WaitForContinuousSwitchNode>("WaitTrigger");
        node.SetBinder(BinderOf(target));
        node.SetResetIfInactive(resetIfInactive);
        return node;
    }
};

TEST_F(WaitForContinuousSwitchNodeTest, MovesOnInsideTheTriggerOfASwitchThatIsLookedAt)
{
    GazeSwitch& door = AddGazeSwitch("Door", 2.0f);
    // Added before the node plays, so that it runs ahead of the node's own listener and the
    // recorded order can show the story moving on during the trigger.
    door.SwitchTriggered().AddListener([this] { calls.Add("Door.Triggered"); });
    auto& node = WaitNode("Door");
    Play(node);
    EXPECT_FALSE(Arrived());
    EXPECT_EQ(GazeTargets(), std::vector<Engine::SceneObject*>{&door.GetSceneObject()});

    pointer->EnterPointer(&door);
    const int frames = StepUntil([this] { return Arrived(); });
    // At 2 per second the switch fills in 1 / 2 = 0.5 seconds, about 30 frames of a sixtieth each;
    // the bounds leave a little room on both sides.
    EXPECT_GE(frames, 29); // half a second of filling
    EXPECT_LE(frames, 32);
    // The switch's own listener came first; the node moved on inside the same trigger.
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"Door.Triggered", "Next.Enter"}));
    EXPECT_FALSE(node.IsWaiting());
    // The listener that remains is the test's own from above, so the node has detached.
    EXPECT_EQ(door.SwitchTriggered().ListenerCount(), 1);
}

TEST_F(WaitForContinuousSwitchNodeTest, ASwitchThatHasTriggeredAlreadyMovesItOnAtOnce)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    // Triggers the switch without pointer or frames, so that the node finds it already triggered.
    door.Complete();
    ASSERT_TRUE(door.Triggered());
    Play(WaitNode("Door"));
    EXPECT_TRUE(Arrived());
}

TEST_F(WaitForContinuousSwitchNodeTest, ResetIfInactiveResetsAndEnablesOnlyADisabledSwitch)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool resetIfInactive;
        bool waits; // false: the switch is still triggered, so the node moves on
    };
    // Each case starts with a triggered switch. Only one that is disabled, with the reset asked
    // for, loses that state and is waited for; in the other two the earlier trigger counts and the
    // node moves on.
    const Case cases[] = {
        {"disabled, reset", false, true, true},
        {"disabled, no reset", false, false, false},
        {"enabled, reset", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Door ") + c.name;
        GazeSwitch& door = AddGazeSwitch(name);
        door.Complete();
        door.SetEnabled(c.enabled);
        calls.Clear();
        auto& node = WaitNode(name, c.resetIfInactive);
        Play(node);
        EXPECT_EQ(node.IsWaiting(), c.waits);
        EXPECT_EQ(Arrived(), !c.waits);
        EXPECT_EQ(door.Triggered(), !c.waits);
        // The node enables a disabled switch only as part of the reset; otherwise it leaves it
        // disabled.
        EXPECT_EQ(door.Enabled(), c.enabled || c.resetIfInactive);
        // The first case is still waiting here, so its wait is ended before the next node plays.
        EndStory();
    }
}

TEST_F(WaitForContinuousSwitchNodeTest, ASwitchDestroyedWhileWaitingIsReportedAtTheNextFrame)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    Play(WaitNode("Door"));
    Engine::DestroyImmediate(door);
    // The switch is gone at once and is no longer offered, while the warning and the move are
    // checked after the next frame.
    EXPECT_TRUE(GazeTargets().empty());
    Step();
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{std::string(NodePrefix) + "IContinuousSwitch destroyed while waiting"});
}

TEST_F(WaitForContinuousSwitchNodeTest, LeavingTheNodeDetachesItsListener)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    Play(WaitNode("Door"));
    EndStory();
    EXPECT_EQ(door.SwitchTriggered().ListenerCount(), 0);

    // The switch completes after the story has left, and with no listener remaining this must not
    // lead to the next node.
    door.Complete();
    EXPECT_FALSE(Arrived());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(WaitForContinuousSwitchNodeTest, ASuperSwitchOffersItsSubSwitchOnceShownAndMovesOnWhenItTriggers)
{
    GazeSuperSwitch& character = AddSuperSwitch("Character");
    Play(WaitNode("Character"));
    EXPECT_EQ(GazeTargets(), std::vector<Engine::SceneObject*>{&character.GetSceneObject()});

    pointer->EnterPointer(&character);
    ASSERT_NE(character.SubSwitchInstance(), nullptr);
    GazeSwitch* sub = character.SubSwitchInstance()->GetGazeSwitch();
    ASSERT_NE(sub, nullptr);
    // The sub-switch comes first and the super switch stays in the list behind it; the comparison
    // checks this order as well.
    EXPECT_EQ(GazeTargets(), (std::vector<Engine::SceneObject*>{&sub->GetSceneObject(), &character.GetSceneObject()}));

    pointer->EnterPointer(sub);
    // The click triggers the sub-switch with no frames of filling, and this has to reach the node,
    // which is bound to the super switch.
    pointer->ClickPointer(sub);
    EXPECT_TRUE(Arrived());
}

} // namespace
