/*
 * Checks that playing an EnterGazeSuperSwitchNode moves the virtual pointer through the super
 * switch and on to the gaze switch of its sub-switch. From there the sub-switch either fills with
 * time or, with the click flag set, triggers at once, and the super switch triggers along with it.
 * If there is no sub-switch, the pointer stays on the super switch and a warning is logged.
 */
#include "SwitchNodeFixture.h"

#include "input/GazeSubSwitch.h"
#include "story/nodes/EnterGazeSuperSwitchNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Input::IVirtualPointerHandler;
using Tarn::Corvale::Vignette::Data::EnterGazeSuperSwitchNode;

namespace
{

class EnterGazeSuperSwitchNodeTest : public SwitchNodeFixture
{
protected:
    EnterGazeSuperSwitchNode& SuperNode(bool sendClick)
    {
        auto& node = MakeNode<EnterGazeSuperSwitchNode>("EnterSuper");
        node.SetBinder(BinderOf("Character"));
        node.SetSendClick(sendClick);
        return node;
    }
};

TEST_F(EnterGazeSuperSwitchNodeTest, EntersTheSuperSwitchThenTheGazeSwitchOfItsSubSwitch)
{
    GazeSuperSwitch& character = AddSuperSwitch("Character");
    int triggered = 0;
    character.SwitchTriggered().AddListener([&] { ++triggered; });
    Play(SuperNode(false));

    EXPECT_TRUE(Arrived());
    // The sub-switch is looked up only after the play, and both null checks stop the test before
    // the pointers are used.
    ASSERT_NE(character.SubSwitchInstance(), nullptr);
    GazeSwitch* sub = character.SubSwitchInstance()->GetGazeSwitch();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->Entered());
    // The cast brings the switch to the handler type the pointer stores, so both sides compare as
    // the same base class address.
    EXPECT_EQ(pointer->Target(), static_cast<IVirtualPointerHandler*>(sub));
    // Entering alone must not trigger anything. The count rises only after the time step below.
    EXPECT_EQ(triggered, 0);
    // The sub-switch fills at 1 per second as if looked at, and the super switch triggers with it.
    StepSeconds(1.2);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnterGazeSuperSwitchNodeTest, SendClickClicksTheSubSwitchWhichTriggersTheSuperSwitchAtOnce)
{
    GazeSuperSwitch& character = AddSuperSwitch("Character");
    int triggered = 0;
    character.SwitchTriggered().AddListener([&] { ++triggered; });
    Play(SuperNode(true));

    EXPECT_TRUE(Arrived());
    // No time is stepped in this test, so the trigger can come only from the click.
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnterGazeSuperSwitchNodeTest, ASuperSwitchThatMadeNoSubSwitchIsReportedAndKeepsThePointer)
{
    // The false argument gives a super switch without a sub-switch. The click flag is set as well,
    // yet the warning is the only one logged.
    GazeSuperSwitch& character = AddSuperSwitch("Character", false);
    Play(SuperNode(true));

    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{std::string(NodePrefix) + "GazeSuperSwitch has no sub-switch to enter."});
    EXPECT_EQ(pointer->Target(), static_cast<IVirtualPointerHandler*>(&character));
    EXPECT_TRUE(character.IsEntered());
}

} // namespace
