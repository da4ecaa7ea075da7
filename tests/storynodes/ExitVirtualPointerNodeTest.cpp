/*
 * Puts the pointer on a probe target, plays each kind of exit node and checks that the target is
 * left before the story moves on.
 */
#include "StateNodeFixture.h"

#include "story/nodes/ExitVirtualPointerNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::ExitVideo360PointerNode;
using Tarn::Corvale::Vignette::Data::ExitVirtualPointerNode;

namespace
{

class ExitVirtualPointerNodeTest : public StateNodeFixture
{
};

TEST_F(ExitVirtualPointerNodeTest, BothKindsMakeThePointerLeaveItsTargetAndMoveOn)
{
    Start();
    auto& target = Create("Switch").AddComponent<ProbePointerTarget>();
    // The cast gives both list entries the same pointer type, which the braced list needs for its
    // type to be deduced.
    for (ExitVirtualPointerNode* node :
         {&MakeNode<ExitVirtualPointerNode>("Exit"),
          static_cast<ExitVirtualPointerNode*>(&MakeNode<ExitVideo360PointerNode>("Old"))})
    {
        SCOPED_TRACE(node->GetType().Name());
        // The first round leaves the pointer without a target, so it has to enter again for the
        // second.
        pointer->EnterPointer(&target);
        calls.Clear();
        Play(*node);
        EXPECT_EQ(calls.Take(), (Strings{"Switch.PointerExit", "Next.Enter"}));
        EXPECT_EQ(pointer->Target(), nullptr);
    }
}

} // namespace
