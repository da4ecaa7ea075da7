/*
 * Checks what the switch and button nodes share: their settings survive loading from a story file,
 * their summaries say what they will do, and a target that can't be used doesn't hold up the
 * story. The loading test reads one asset and finds its nodes by ID. The two failure tests walk
 * the list from SingleBinderKinds, which makes a fresh node of each listed type around a given
 * binder, then play it and compare the whole error log. The button node takes a list of binders,
 * so here it appears only in the loading test.
 */
#include "SwitchNodeFixture.h"

#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/ControlDiscreteSwitchNode.h"
#include "story/nodes/EnterGazeSuperSwitchNode.h"
#include "story/nodes/EnterGazeSwitchNode.h"
#include "story/nodes/TriggerGazeSwitchNode.h"
#include "story/nodes/WaitForButtonPressNode.h"
#include "story/nodes/WaitForContinuousSwitchNode.h"
#include "story/nodes/WaitForDiscreteSwitchNode.h"

#include <functional>

using namespace StoryNodeTests;
using namespace Tarn::Corvale::Vignette::Data;
using Tarn::Plotweaver::VignetteData::NodeHelpAttribute;
using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;

namespace
{

class SwitchNodeTypesTest : public SwitchNodeFixture
{
protected:
    // Names the node after its own static type, so that the traces in the loops below tell which
    // kind failed. T has to offer StaticType and SetBinder.
    template <class T> VignetteNode& NodeFor(Binder binder)
    {
        auto& node = MakeNode<T>(std::string(T::StaticType().Name()));
        node.SetBinder(std::move(binder));
        return node;
    }

    // One node of every kind that works on a single binder.
    std::vector<std::function<VignetteNode&(Binder)>> SingleBinderKinds()
    {
        // The order matters: the test of a missing component pairs entry i with the message at
        // index i, so a kind added or moved here needs the same change there. Each call of an
        // entry makes a new node, and the entries capture the fixture, so they must not outlive
        // it.
        return {
            [this](Binder b) -> VignetteNode& { return NodeFor<EnterGazeSwitchNode>(std::move(b)); },
            [this](Binder b) -> VignetteNode& { return NodeFor<EnterGazeSuperSwitchNode>(std::move(b)); },
            [this](Binder b) -> VignetteNode& { return NodeFor<TriggerGazeSwitchNode>(std::move(b)); },
            [this](Binder b) -> VignetteNode& { return NodeFor<ControlDiscreteSwitchNode>(std::move(b)); },
            [this](Binder b) -> VignetteNode& { return NodeFor<WaitForDiscreteSwitchNode>(std::move(b)); },
            [this](Binder b) -> VignetteNode& { return NodeFor<WaitForContinuousSwitchNode>(std::move(b)); },
        };
    }
};

TEST_F(SwitchNodeTypesTest, NodesLoadFromAStoryFileAndSummariseTheirSettings)
{
    auto* story =
        dynamic_cast<VignetteGraph*>(OpenProject().Assets().LoadAtPath("Assets/Resources/Story/Switches.asset"));
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_TRUE(log.Errors().empty());
    story->CollectConnectedNodes();
    // An unknown ID gives null, which the casts below pass on to the assertion that follows them.
    auto node = [&](int id) -> VignetteNode*
    {
        for (const auto& entry : story->allNodes)
            if (entry.Get()->NodeID == id)
                return entry.Get();
        return nullptr;
    };

    auto* enter = dynamic_cast<EnterGazeSwitchNode*>(node(1));
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->GetBinder().ToString(), "Entity : Panel");
    auto* enterSuper = dynamic_cast<EnterGazeSuperSwitchNode*>(node(2));
    ASSERT_NE(enterSuper, nullptr);
    EXPECT_TRUE(enterSuper->SendClick());
    auto* trigger = dynamic_cast<TriggerGazeSwitchNode*>(node(3));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetBinder().ToString(), "Entity : Panel -> Lit");

    auto* control = dynamic_cast<ControlDiscreteSwitchNode*>(node(4));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->Decrement());
    EXPECT_EQ(control->ToViewString(), "Entity : Panel\nJump -> 3"); // jumping wins over decrementing

    auto* waitState = dynamic_cast<WaitForDiscreteSwitchNode*>(node(5));
    ASSERT_NE(waitState, nullptr);
    EXPECT_TRUE(waitState->ResetIfInactive());
    EXPECT_EQ(waitState->ToViewString(), "Entity : Panel -> Lit\nState : 2");

    auto* waitTrigger = dynamic_cast<WaitForContinuousSwitchNode*>(node(6));
    ASSERT_NE(waitTrigger, nullptr);
    EXPECT_TRUE(waitTrigger->ResetIfInactive());
    EXPECT_EQ(waitTrigger->GetBinder().ToString(), "Entity : Panel");

    auto* buttons = dynamic_cast<WaitForButtonPressNode*>(node(7));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->Binders().size(), 2u);
    EXPECT_EQ(buttons->Binders()[0].ToString(), "Entity : Panel");
    // The second binder names no entity but still holds its place, so binder 1 keeps lining up
    // with output 1.
    EXPECT_EQ(buttons->Binders()[1].ToString(), "Entity : <null>");
    EXPECT_TRUE(buttons->Active());
    // Output 0 leads back to node 1, while the unconnected output 1 keeps its slot as an empty
    // reference; dropping it would shift the outputs against the binders.
    ASSERT_EQ(buttons->Children.size(), 2u);
    EXPECT_EQ(buttons->Children[0].Get(), enter);
    EXPECT_FALSE(buttons->Children[1].IsPresent());
}

TEST_F(SwitchNodeTypesTest, ControlDiscreteSwitchSummarisesItsMove)
{
    struct Case
    {
        bool jump;
        bool decrement;
        const char* text;
    };
    // The jump value is set to -4 in all three cases, so the first two also show that it stays out
    // of the text while jump is off. Both flags together are covered by node 4 of the loaded
    // story.
    const Case cases[] = {
        {false, false, "Entity : <null>\nIncrement"},
        {false, true, "Entity : <null>\nDecrement"},
        {true, false, "Entity : <null>\nJump -> -4"},
    };
    for (const Case& c : cases)
    {
        ControlDiscreteSwitchNode node;
        node.SetJump(c.jump);
        node.SetDecrement(c.decrement);
        node.SetJumpValue(-4);
        EXPECT_EQ(node.ToViewString(), c.text);
    }
}

TEST_F(SwitchNodeTypesTest, AnEntityThatNoObjectPlaysIsReportedAndTheStoryMovesOn)
{
    for (const auto& make : SingleBinderKinds())
    {
        VignetteNode& node = make(UnplayedBinder());
        SCOPED_TRACE(node.Name());
        // Cleared for each kind, because the comparison below is with the whole log and an error
        // from the previous node would fail it.
        log.Clear();
        Play(node);
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string(NodePrefix) +
                                                         "Could not find EntityReference for Entity 'Nobody'"});
        calls.Clear();
    }
}

TEST_F(SwitchNodeTypesTest, ATargetWithoutTheComponentIsReportedAndTheStoryMovesOn)
{
    Actor("Plain");
    // Indexed like SingleBinderKinds, with an empty text where no error is expected. Those are
    // indices 0 and 2, EnterGazeSwitchNode and TriggerGazeSwitchNode; even for them the story has
    // to move on.
    const std::vector<std::string> messages = {
        "",
        "Unable to find GazeSuperSwitch on target.",
        "",
        "Unable to bind or find DiscreteSwitch.",
        "Unable to find DiscreteSwitch on target.",
        "Unable to find IContinuousSwitch on target.",
    };
    const auto kinds = SingleBinderKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        VignetteNode& node = kinds[i](BinderOf("Plain"));
        SCOPED_TRACE(node.Name());
        log.Clear();
        Play(node);
        EXPECT_TRUE(Arrived());
        // The pointer nodes leave a missing handler to the pointer, which then points at nothing.
        const std::vector<std::string> expected =
            messages[i].empty() ? std::vector<std::string>{} : std::vector<std::string>{NodePrefix + messages[i]};
        EXPECT_EQ(log.Errors(), expected);
        calls.Clear();
    }
}

} // namespace
