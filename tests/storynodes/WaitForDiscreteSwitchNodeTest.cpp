/*
 * Checks how a story node waiting for a discrete switch moves on, resets a disabled switch,
 * reports a destroyed one and drops its listener. Each test adds a switch, builds the node through
 * WaitNode, enters it with Play and then reads Arrived. Moves of the switch reach the node through
 * StateChanged, so no frame step is needed between a move and its check; the destroyed switch is
 * the case that needs frames.
 */
#include "SwitchNodeFixture.h"

#include "story/nodes/WaitForDiscreteSwitchNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Vignette::Data::WaitForDiscreteSwitchNode;

namespace
{

class WaitForDiscreteSwitchNodeTest : public SwitchNodeFixture
{
protected:
    WaitForDiscreteSwitchNode& WaitNode(const std::string& target, int state, bool resetIfInactive = false)
    {
        auto& node = MakeNode<WaitForDiscreteSwitchNode>("WaitState");
        node.SetBinder(BinderOf(target));
        node.SetTarget(state);
        node.SetResetIfInactive(resetIfInactive);
        return node;
    }
};

TEST_F(WaitForDiscreteSwitchNodeTest, ASwitchAtTheTargetMovesItOnAtOnce)
{
    AddDiscreteSwitch("Dial", 3, 2);
    Play(WaitNode("Dial", 2));
    EXPECT_TRUE(Arrived());
}

TEST_F(WaitForDiscreteSwitchNodeTest, OtherStatesAreIgnoredAndTheFirstMoveToTheTargetMovesItOn)
{
    DiscreteSwitch& dial = AddDiscreteSwitch("Dial", 3, 0);
    auto& node = WaitNode("Dial", 2);
    Play(node);
    Step(3);
    EXPECT_FALSE(Arrived());
    EXPECT_TRUE(node.IsWaiting());
    EXPECT_EQ(GazeTargets(), std::vector<Engine::SceneObject*>{&dial.GetSceneObject()});

    // Goes 0 to 1 and back to 0, two moves that both miss the target 2.
    dial.Increment();
    dial.Jump(0);
    EXPECT_FALSE(Arrived());
    dial.Jump(2);
    EXPECT_TRUE(Arrived()); // inside the move
    EXPECT_FALSE(node.IsWaiting());
    EXPECT_EQ(dial.StateChanged.ListenerCount(), 0);
}

TEST_F(WaitForDiscreteSwitchNodeTest, ResetIfInactiveResetsOnlyADisabledSwitch)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool resetIfInactive;
        bool arrives; // the reset brings it to the target
    };
    const Case cases[] = {
        {"disabled, reset", false, true, true},
        {"disabled, no reset", false, false, false},
        {"enabled, reset", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Dial ") + c.name;
        // Starts at 0, then moved to 2; the target is the initial state 0.
        DiscreteSwitch& dial = AddDiscreteSwitch(name, 3, 0);
        // Moved before Play, so the node finds the switch at 2, away from its target, on entry.
        dial.Jump(2);
        dial.SetEnabled(c.enabled);
        // One fixture serves all three cases, so the record is emptied before each Play.
        calls.Clear();
        Play(WaitNode(name, 0, c.resetIfInactive));
        EXPECT_EQ(Arrived(), c.arrives);
        EXPECT_EQ(dial.Current(), c.arrives ? 0 : 2);
        EndStory();
    }
}

TEST_F(WaitForDiscreteSwitchNodeTest, ASwitchDestroyedWhileWaitingIsReportedAtTheNextFrame)
{
    DiscreteSwitch& dial = AddDiscreteSwitch("Dial", 3, 0);
    Play(WaitNode("Dial", 1));
    // Destruction is deferred to the end of the first step, so the second is the earliest that can
    // find the switch gone.
    Engine::Destroy(dial);
    Step();
    EXPECT_FALSE(Arrived()); // destroyed at the end of that frame
    Step();
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{std::string(NodePrefix) + "DiscreteSwitch destroyed while waiting"});
}

TEST_F(WaitForDiscreteSwitchNodeTest, LeavingTheNodeDetachesItsListener)
{
    DiscreteSwitch& dial = AddDiscreteSwitch("Dial", 3, 0);
    Play(WaitNode("Dial", 1));
    EndStory();
    EXPECT_EQ(dial.StateChanged.ListenerCount(), 0);
    EXPECT_TRUE(GazeTargets().empty());

    // Moves to the awaited state after the node was left; a listener still attached would react
    // here.
    dial.Jump(1);
    EXPECT_FALSE(Arrived());
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
