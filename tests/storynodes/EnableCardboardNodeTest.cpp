/*
 * Plays an EnableCardboardNode for each requested state and checks the headset's stereo flag, the
 * move to the next node and the node's label.
 */
#include "StateNodeFixture.h"

#include "platform/world/Headset.h"
#include "story/nodes/EnableCardboardNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Vignette::Data::EnableCardboardNode;

namespace
{

class EnableCardboardNodeTest : public StateNodeFixture
{
};

TEST_F(EnableCardboardNodeTest, SwitchesStereoRenderingAndMovesOn)
{
    Engine::Headset& headset = world.GetHeadset();
    // The headset keeps its state between rounds, so the sequence covers both changes of state
    // and, with the repeated false, a request for the state already set.
    for (bool enabled : {true, false, false, true})
    {
        SCOPED_TRACE(enabled);
        calls.Clear();
        auto& node = MakeNode<EnableCardboardNode>("Cardboard");
        node.SetEnabled(enabled);
        Play(node);
        EXPECT_EQ(headset.StereoEnabled(), enabled);
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(node.ToViewString(), enabled ? "Cardboard To : Enabled" : "Cardboard To : Disabled");
    }
}

} // namespace
