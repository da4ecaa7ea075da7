/*
 * Checks the node that switches a bound scene object on or off and then moves the story on. Each
 * test loads the start scene, makes its actor and plays the node.
 */
#include "StateNodeFixture.h"

#include "story/nodes/SetActiveNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::SetActiveNode;

namespace
{

class SetActiveNodeTest : public StateNodeFixture
{
protected:
    SetActiveNode& SetActive(Binder binder, bool active)
    {
        auto& node = MakeNode<SetActiveNode>("SetActive");
        node.SetBinder(std::move(binder));
        node.SetActive(active);
        return node;
    }
};

TEST_F(SetActiveNodeTest, SwitchesTheBoundObjectAndMovesOn)
{
    Start();
    Engine::SceneObject& gate = Actor("Gate");
    for (bool active : {false, true})
    {
        SCOPED_TRACE(active);
        // Arrived() only searches the log, so the first pass's Next.Enter would satisfy the second
        // pass too.
        calls.Clear();
        SetActiveNode& node = SetActive(BinderOf("Gate"), active);
        Play(node);
        EXPECT_EQ(gate.ActiveSelf(), active);
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(node.ToViewString(), active ? "Entity : Gate\nTo : Active" : "Entity : Gate\nTo : Inactive");
    }
}

TEST_F(SetActiveNodeTest, AnObjectSwitchedOffIsStillFoundToSwitchOnAgain)
{
    Start();
    Engine::SceneObject& gate = Actor("Gate");
    SetActiveNode& off = SetActive(BinderOf("Gate"), false);
    // With a child in place Play() adds no "Next", so the gate's state is the only result to
    // check. It ends active only if the second node finds an object that is switched off.
    off.Children = {&SetActive(BinderOf("Gate"), true)};
    Play(off);
    EXPECT_TRUE(gate.ActiveSelf());
}

TEST_F(SetActiveNodeTest, AnEntityNoObjectPlaysIsReportedAndTheStoryMovesOn)
{
    Start();
    Play(SetActive(UnplayedBinder(), true));
    EXPECT_EQ(log.Errors(), Strings{NodeError("Could not find EntityReference for Entity 'Nobody'")});
    EXPECT_TRUE(Arrived());
}

} // namespace
