/*
 * Keeps a table of the library's concrete node kinds and compares each row with what the type
 * registry and a newly created node report. A second pass runs the other way, over the registered
 * types, and fails for a library kind that has no row, so the table and the library cannot drift
 * apart unnoticed. Two smaller tests cover the await flag, which changes whether a node takes
 * time, and the abstract and obsolete kinds.
 */
#include "StoryNodeFixture.h"

#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/BranchBoolNode.h"
#include "story/nodes/ExitVirtualPointerNode.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/PlaySequenceNode.h"
#include "story/nodes/PlayVignetteNode.h"

#include <set>
#include <string>

using namespace StoryNodeTests;
using namespace Tarn::Corvale::Vignette::Data;
using Tarn::Plotweaver::VignetteData::NodeHelpAttribute;
using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;

namespace
{

class NodeKindsTest : public StoryNodeFixture
{
};

// Every concrete node kind of the library, as the authoring tool creates it.
TEST_F(NodeKindsTest, EveryKindIsRegisteredWithItsMenuEntryOutputsAndWaiting)
{
    using Rule = OutputRule::RuleType;
    struct Case
    {
        const char* type;
        const char* menu; // null: not offered in the menu
        Rule rule;
        int outputs; // of a static rule
        bool takesTime;
        bool offersGazeTargets;
    };
    // The values are those of a node with its default settings. The two playing kinds whose await
    // flag is tested below show true here because they wait unless told otherwise.
    const Case cases[] = {
        {"PlaySequenceNode", "Play Sequence", Rule::Passthrough, 0, true, false},
        {"PlayMultiSequenceNode", "Play Multiple Sequences", Rule::Passthrough, 0, true, false},
        {"StopSequenceNode", "Stop Sequence", Rule::Passthrough, 0, false, false},
        {"WaitForSequencePlayerNode", "Wait for Sequence Player", Rule::Passthrough, 0, true, false},
        {"PlayVignetteNode", "Play Vignette", Rule::Passthrough, 0, true, false},
        {"WaitForTweenNode", "Wait for Tweens", Rule::Passthrough, 0, true, false},
        {"SetTweenProgressNode", "Set Tween Progress", Rule::Passthrough, 0, false, false},
        {"ActivateSceneNode", "Activate Scene", Rule::Passthrough, 0, false, false},
        {"ApplySceneRenderSettingsNode", "Apply Scene Render Settings", Rule::Passthrough, 0, false, false},
        {"SetActiveNode", "Set Active", Rule::Passthrough, 0, false, false},
        {"EnableCardboardNode", "Enable Cardboard", Rule::Passthrough, 0, false, false},
        {"FocusInputModuleNode", "Focus Input Module", Rule::Passthrough, 0, false, false},
        {"ExitVirtualPointerNode", "Exit Virtual Pointer Node", Rule::Passthrough, 0, false, false},
        {"ExitVideo360PointerNode", nullptr, Rule::Passthrough, 0, false, false},
        {"WaitForSecondsNode", "Wait for Seconds", Rule::Passthrough, 0, true, false},
        {"WaitForSceneLoadNode", "Wait for Scene Load", Rule::Passthrough, 0, true, false},
        {"CanBindNode", "Can Bind", Rule::Static, 2, false, false},
        {"EvalVRDevice", "Evaluate VR Device", Rule::Static, 2, false, false},
        {"EnterGazeSwitchNode", "Enter Gaze Switch", Rule::Passthrough, 0, false, false},
        {"EnterGazeSuperSwitchNode", "Enter Gaze Super Switch", Rule::Passthrough, 0, false, false},
        {"TriggerGazeSwitchNode", "Trigger Gaze Switch", Rule::Passthrough, 0, false, false},
        {"ControlDiscreteSwitchNode", "Control Discrete Switch", Rule::Passthrough, 0, false, false},
        {"WaitForDiscreteSwitchNode", "Wait for Discrete Switch", Rule::Passthrough, 0, true, true},
        {"WaitForContinuousSwitchNode", "Wait for Continuous Switch", Rule::Passthrough, 0, true, true},
        {"WaitForButtonPressNode", "Wait For Button Press", Rule::Variable, 0, false, true},
    };
    // Collects the full names from the table for the reverse check after the loop.
    std::set<std::string> listed;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string fullName = std::string("Tarn.Corvale.Vignette.Data.") + c.type;
        listed.insert(fullName);
        const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find(fullName);
        // A failed ASSERT leaves the whole test, so the later rows and the reverse check do not
        // run either. It has to, since the type is dereferenced next.
        ASSERT_NE(type, nullptr);
        // ExitVideo360PointerNode yields null here although its base class ExitVirtualPointerNode
        // has a menu entry, so the lookup with false must not pick up the base's attribute.
        const auto* menu = type->GetAttribute<NodeMenuAttribute>(false);
        // Works in both directions: a kind meant for the menu must have the entry, and a kind with
        // a null menu in the table must not.
        ASSERT_EQ(menu != nullptr, c.menu != nullptr);
        if (menu != nullptr)
        {
            EXPECT_EQ(menu->MenuPath, c.menu);
            // Compares addresses, so the entry must refer to the very type object of VignetteGraph
            // and not merely to one with the same name.
            EXPECT_EQ(menu->VignetteGraphType, &VignetteGraph::StaticType());
            EXPECT_NE(type->GetAttribute<NodeHelpAttribute>(false), nullptr);
        }
        // Owns the node until the end of the row. The cast below only borrows it.
        const std::unique_ptr<Engine::Object> made = type->Create();
        const auto* node = dynamic_cast<const VignetteNode*>(made.get());
        ASSERT_NE(node, nullptr);
        const OutputRule rule = node->GetOutputRule();
        EXPECT_EQ(rule.Rule(), c.rule);
        // The number of outputs is compared for static rules only. The 0 in the other rows is a
        // filler that nothing checks.
        if (c.rule == Rule::Static)
        {
            EXPECT_EQ(rule.Value(), c.outputs);
        }
        EXPECT_EQ(node->TakesTime(), c.takesTime);
        // Tells by dynamic type whether the kind implements the gaze target interface, so adding
        // or dropping that base class changes the result.
        EXPECT_EQ(dynamic_cast<const IGazeTargets*>(node) != nullptr, c.offersGazeTargets);
    }
    // A kind added to the library is added to the table too.
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().AllTypes())
    {
        // Abstract types such as BranchBoolNode are left out because they cannot be created, and
        // so are node types outside the library's namespace, such as those the tests register
        // themselves.
        const bool isLibraryKind = !type->IsAbstract() && type->IsSubclassOf(VignetteNode::StaticType()) &&
                                   type->FullName().starts_with("Tarn.Corvale.Vignette.Data.");
        // Reads as "a library kind implies a row": other types pass at once, and a kind without a
        // row fails with its name in the message.
        EXPECT_TRUE(!isLibraryKind || listed.contains(type->FullName())) << type->FullName() << " is not in the table";
    }
}

TEST_F(NodeKindsTest, PlayingKindsWaitOnlyWhenAskedToAwaitCompletion)
{
    // The nodes are plain locals outside any graph, since the answer depends on nothing but the
    // flag.
    PlaySequenceNode play;
    play.SetAwaitCompletion(false);
    PlayVignetteNode vignette;
    vignette.SetAwaitCompletion(false);
    EXPECT_FALSE(play.TakesTime());
    EXPECT_FALSE(vignette.TakesTime());
}

TEST_F(NodeKindsTest, AbstractAndObsoleteKinds)
{
    const Engine::TypeInfo& branch = BranchBoolNode::StaticType();
    // Being abstract is what keeps this type out of the table above.
    EXPECT_TRUE(branch.IsAbstract());
    EXPECT_EQ(branch.GetAttribute<NodeMenuAttribute>(), nullptr);
    const auto* obsolete = ExitVideo360PointerNode::StaticType().GetAttribute<ObsoleteAttribute>();
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(obsolete->Message, "ExitVideo360PointerNode has been deprecated. Use ExitVirtualPointerNode instead.");
    // The mark sits on the derived kind alone. The base class that replaces it must stay usable
    // without a notice.
    EXPECT_EQ(ExitVirtualPointerNode::StaticType().GetAttribute<ObsoleteAttribute>(), nullptr);
}

} // namespace
