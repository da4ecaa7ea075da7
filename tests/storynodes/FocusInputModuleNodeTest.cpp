/*
 * Plays a FocusInputModuleNode with an index into the fixture's input modules and checks which
 * module ends up with the focus, for an index inside the list and for one outside it.
 */
#include "StateNodeFixture.h"

#include "story/nodes/FocusInputModuleNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::FocusInputModuleNode;

namespace
{

class FocusInputModuleNodeTest : public StateNodeFixture
{
protected:
    FocusInputModuleNode& Focus(int id)
    {
        auto& node = MakeNode<FocusInputModuleNode>("Focus");
        node.SetId(id);
        return node;
    }
};

TEST_F(FocusInputModuleNodeTest, HandsTheFocusToTheModuleWithTheIndex)
{
    Start();
    // Without this starting point, the check after the play could not show that the focus moved.
    ASSERT_EQ(inputs->Current(), modules[0]);
    Play(Focus(1));
    EXPECT_EQ(inputs->Current(), modules[1]);
    EXPECT_FALSE(modules[0]->Enabled());
    EXPECT_TRUE(modules[1]->Enabled());
    EXPECT_TRUE(Arrived());
}

TEST_F(FocusInputModuleNodeTest, AnIndexOutsideTheListChangesNothingAndTheStoryMovesOn)
{
    Start();
    // With two modules the valid indices are 0 and 1, so 2 is the first one outside. The manager
    // logs the error and the node still moves on.
    Play(Focus(2));
    EXPECT_EQ(inputs->Current(), modules[0]);
    EXPECT_EQ(log.Errors(),
              Strings{"[Tarn.Corvale.Input.InputModuleManager]: No input module at index 2; there are 2."});
    EXPECT_TRUE(Arrived());
}

} // namespace
