/*
 * Plays the nodes that enter or trigger a gaze switch and follows the effect through the shared
 * virtual pointer: its target, the switch's entered and triggered flags, and the move to the next
 * node. Entering leaves the switch to fill with time, while triggering also clicks it. The
 * remaining tests cover a target with no handler, a missing pointer and a listener that ends the
 * story during the click.
 */
#include "SwitchNodeFixture.h"

#include "story/nodes/EnterGazeSwitchNode.h"
#include "story/nodes/TriggerGazeSwitchNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Input::IVirtualPointerHandler;
using Tarn::Corvale::Vignette::Data::EnterGazeSwitchNode;
using Tarn::Corvale::Vignette::Data::TriggerGazeSwitchNode;

namespace
{

class EnterGazeSwitchNodeTest : public SwitchNodeFixture
{
protected:
    // Both node kinds take a binder in the same way, so one helper builds either.
    template <class T> T& PointerNode(const std::string& target)
    {
        auto& node = MakeNode<T>("Point");
        node.SetBinder(BinderOf(target));
        return node;
    }
};

TEST_F(EnterGazeSwitchNodeTest, EnterPutsThePointerOnTheSwitchWhichFillsAsIfLookedAt)
{
    // The switch fills at 2 per second and so needs 0.5 seconds. It is still untriggered right
    // after the play, and the 0.6 second step takes it past full.
    GazeSwitch& door = AddGazeSwitch("Door", 2.0f);
    Play(PointerNode<EnterGazeSwitchNode>("Door"));

    EXPECT_TRUE(Arrived());
    EXPECT_EQ(pointer->Target(), static_cast<IVirtualPointerHandler*>(&door));
    EXPECT_TRUE(door.Entered());
    EXPECT_FALSE(door.Triggered());
    StepSeconds(0.6);
    EXPECT_TRUE(door.Triggered());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnterGazeSwitchNodeTest, TriggerEntersAndClicksTheSwitchSoItTriggersAtOnce)
{
    // At 0.1 per second, looking alone would need about 10 seconds, so a trigger straight after
    // the play must come from the click.
    GazeSwitch& door = AddGazeSwitch("Door", 0.1f);
    int triggered = 0;
    door.SwitchTriggered().AddListener([&] { ++triggered; });
    Play(PointerNode<TriggerGazeSwitchNode>("Door"));

    EXPECT_TRUE(Arrived());
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(door.Triggered());
    EXPECT_EQ(pointer->Target(), static_cast<IVirtualPointerHandler*>(&door));
}

TEST_F(EnterGazeSwitchNodeTest, ATargetWithoutAHandlerTakesThePointerOffTheSwitchItWasOn)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    // The pointer starts on the door, so the null target and the cleared entered flag below show
    // that it left, not that it was never there.
    pointer->EnterPointer(&door);
    Actor("Plain");
    Play(PointerNode<EnterGazeSwitchNode>("Plain"));

    EXPECT_TRUE(Arrived());
    EXPECT_EQ(pointer->Target(), nullptr);
    EXPECT_FALSE(door.Entered());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnterGazeSwitchNodeTest, WithoutAVirtualPointerBothKindsReportItAndMoveOn)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    // The pointer object is gone from here on, so the loop checks only the log, the arrival and
    // the door.
    Engine::DestroyImmediate(*pointer);
    for (bool trigger : {false, true})
    {
        SCOPED_TRACE(trigger ? "trigger" : "enter");
        // Both logs are emptied for each kind, or the second round could pass on the error and
        // arrival of the first.
        log.Clear();
        calls.Clear();
        if (trigger)
            Play(PointerNode<TriggerGazeSwitchNode>("Door"));
        else
            Play(PointerNode<EnterGazeSwitchNode>("Door"));
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string(NodePrefix) + "Unable to find VirtualPointer."});
        EXPECT_FALSE(door.Entered());
    }
}

TEST_F(EnterGazeSwitchNodeTest, ATriggerWhoseListenerEndsTheStoryDoesNotMoveItOnAgain)
{
    GazeSwitch& door = AddGazeSwitch("Door");
    // The listener runs inside the node's own click, so the story has already ended when control
    // returns to the node. It must not move the story on after that.
    door.SwitchTriggered().AddListener([this] { EndStory(); });
    Play(PointerNode<TriggerGazeSwitchNode>("Door"));

    EXPECT_FALSE(Director().IsPlaying());
    EXPECT_FALSE(Arrived());
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
