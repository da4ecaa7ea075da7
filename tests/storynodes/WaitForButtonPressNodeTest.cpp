/*
 * Tests a node that listens to several buttons at once and leaves through the output with the
 * pressed button's index. Binder i belongs to output i, and the tests check this pairing when it
 * works, when a binder finds no button, and when an output is unconnected or absent, which ends
 * the graph. Presses call the click handler directly and no frame is stepped after them, so the
 * story has to react inside the call. Listener counts then show whether the node has let go of its
 * buttons.
 */
#include "SwitchNodeFixture.h"

#include "story/graph/JumpNode.h"
#include "story/nodes/WaitForButtonPressNode.h"

#include <algorithm>

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Vignette::Data::WaitForButtonPressNode;
using Tarn::Plotweaver::Nodes::JumpNode;

namespace
{

class WaitForButtonPressNodeTest : public SwitchNodeFixture
{
protected:
    // The two lists are paired by index, but nothing here requires equal lengths. A null child
    // adds an output that exists and leads nowhere, which differs from having no output at that
    // index.
    WaitForButtonPressNode& ButtonsNode(std::vector<Binder> binders, const std::vector<VignetteNode*>& children)
    {
        auto& node = MakeNode<WaitForButtonPressNode>("Buttons");
        node.SetBinders(std::move(binders));
        for (VignetteNode* child : children)
            node.Children.emplace_back(child);
        return node;
    }
    ArrivalNode& Arrival(const std::string& name) { return MakeNode<ArrivalNode>(name); }
    static void Press(Engine::Button& button) { button.OnPointerClick(nullptr); }
    // The tests add no click listeners of their own, so a count above zero comes from the waiting
    // node.
    static int Listeners(Engine::Button& button) { return button.OnClick().ListenerCount(); }
};

TEST_F(WaitForButtonPressNodeTest, APressTakesThatButtonsOutputAndDetachesEveryButton)
{
    Engine::Button& first = AddButton("First");
    Engine::Button& second = AddButton("Second");
    Engine::Button& third = AddButton("Third");
    // Output 1 jumps back to the node, which then listens afresh.
    auto& again = MakeNode<JumpNode>("Again");
    auto& node =
        ButtonsNode({BinderOf("First"), BinderOf("Second"), BinderOf("Third")}, {&Arrival("A"), &again, &Arrival("C")});
    // Connected only now because the node and the jump refer to each other, and the node has to
    // exist first.
    again.Children.emplace_back(&node);
    Play(node);
    EXPECT_EQ(log.Infos(), (Strings{"Binder 0", "Binder 1", "Binder 2"}));
    EXPECT_EQ(GazeTargets(), (std::vector<Engine::SceneObject*>{&first.GetSceneObject(), &second.GetSceneObject(),
                                                                &third.GetSceneObject()}));
    log.Clear();

    Press(second);
    // Button 1 takes output 1, the jump, which enters the node again within the same press; hence
    // the index followed by three new binder lines.
    EXPECT_EQ(log.Infos(), (Strings{"Index: 1", "Binder 0", "Binder 1", "Binder 2"}));
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_EQ(Director().GetCurrentNode(), &node);
    // One listener each, not two: the node detached from all the buttons before it attached again.
    EXPECT_EQ(Listeners(first), 1);
    EXPECT_EQ(Listeners(second), 1);
    EXPECT_EQ(Listeners(third), 1);

    Press(third);
    EXPECT_EQ(calls.Take(), Strings{"C.Enter"});
    EXPECT_EQ(Listeners(first), 0);
    EXPECT_EQ(Listeners(second), 0);
    EXPECT_EQ(Listeners(third), 0);
    // The wait has ended, so this button must no longer lead to A although it was never the one
    // pressed.
    Press(first);
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(WaitForButtonPressNodeTest, ABinderThatFindsNoButtonIsReportedAndTheOthersStillCount)
{
    Actor("Plain");
    Engine::Button& last = AddButton("Last");
    auto& node = ButtonsNode({BinderOf("Plain"), UnplayedBinder(), BinderOf("Last")},
                             {&Arrival("A"), &Arrival("B"), &Arrival("C")});
    Play(node);

    EXPECT_EQ(log.Errors(),
              (Strings{std::string(NodePrefix) + "Unable to find Button for Binder 0 (Entity : Plain).",
                       std::string(NodePrefix) + "Binder 1: Could not find EntityReference for Entity 'Nobody'"}));
    // One button found is enough to keep the wait going, even though two of the three binders
    // failed.
    EXPECT_TRUE(node.IsWaiting());
    EXPECT_EQ(GazeTargets(), std::vector<Engine::SceneObject*>{&last.GetSceneObject()});
    // This button belongs to binder 2 and so takes output 2, which is C. Failed binders keep their
    // index; if they were dropped, the press would lead to A.
    Press(last);
    EXPECT_EQ(calls.Take(), Strings{"C.Enter"});
}

TEST_F(WaitForButtonPressNodeTest, AButtonWithoutAConnectedOutputEndsTheGraph)
{
    // The false round has two outputs, the second of them null; the true round has one output for
    // two buttons. In both, button 1 has nowhere to go.
    for (bool connected : {false, true})
    {
        SCOPED_TRACE(connected ? "more buttons than outputs" : "unconnected output");
        // Both rounds run in one world, so each uses its own names to keep its binders off the
        // buttons of the earlier round.
        const std::string name = connected ? "Extra" : "Loose";
        Engine::Button& first = AddButton(name + "0");
        Engine::Button& second = AddButton(name + "1");
        std::vector<VignetteNode*> children{&Arrival("A")};
        if (!connected)
            children.push_back(nullptr);
        Play(ButtonsNode({BinderOf(name + "0"), BinderOf(name + "1")}, children));

        Press(second);
        EXPECT_FALSE(Director().IsPlaying());
        EXPECT_EQ(Listeners(first), 0);
        EXPECT_TRUE(calls.Take().empty());
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST_F(WaitForButtonPressNodeTest, LeavingTheNodeDetachesItsListeners)
{
    Engine::Button& only = AddButton("Only");
    Play(ButtonsNode({BinderOf("Only")}, {&Arrival("A")}));
    EndStory();
    EXPECT_EQ(Listeners(only), 0);

    Press(only);
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(WaitForButtonPressNodeTest, ValidationWarnsWhenButtonsAndOutputsDoNotPair)
{
    struct Case
    {
        int buttons;
        int outputs;
        const char* warning; // empty: none
    };
    // Having no buttons is reported in its own words, although 0 buttons and 0 outputs do match.
    // The mismatch text is fixed apart from its numbers, so a single button reads as "1 buttons".
    const Case cases[] = {
        {0, 0, "Wait For Button Press has no buttons."},
        {3, 2, "Wait For Button Press has 3 buttons but 2 outputs."},
        {1, 2, "Wait For Button Press has 1 buttons but 2 outputs."},
        {2, 2, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.warning);
        // These binders are default constructed and name no entity. Validation still accepts them,
        // as the case of 2 and 2 shows, so it is the counts that decide here.
        auto& node = ButtonsNode(std::vector<Binder>(static_cast<std::size_t>(c.buttons)), {});
        for (int i = 0; i < c.outputs; ++i)
            node.Children.emplace_back(&Arrival("Out"));
        const auto validation = node.Validate();
        Strings messages;
        for (const auto& item : validation.validations)
            messages.push_back(item.message);
        // An empty text stands for no message at all; otherwise the warning is expected behind the
        // node's ID.
        const Strings expected =
            *c.warning == '\0' ? Strings{} : Strings{"(ID:" + std::to_string(node.NodeID) + ") " + c.warning};
        EXPECT_EQ(messages, expected);
    }
}

} // namespace
