#include "StateNodeFixture.h"

#include "entities/Entity.h"
#include "entities/SceneRenderSettings.h"
#include "platform/assets/AssetDatabase.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/ActivateSceneNode.h"
#include "story/nodes/ApplySceneRenderSettingsNode.h"
#include "story/nodes/BranchBoolNode.h"
#include "story/nodes/CanBindNode.h"
#include "story/nodes/EnableCardboardNode.h"
#include "story/nodes/EvalVRDevice.h"
#include "story/nodes/ExitVirtualPointerNode.h"
#include "story/nodes/FocusInputModuleNode.h"
#include "story/nodes/SetActiveNode.h"
#include "story/nodes/WaitForSceneLoadNode.h"
#include "story/nodes/WaitForSecondsNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using namespace Tarn::Corvale::Vignette::Data;
using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;

namespace
{

class StateNodeTypesTest : public StateNodeFixture
{
};

TEST_F(StateNodeTypesTest, KindsAreRegisteredWithTheirMenusOutputsAndWaiting)
{
    struct Case
    {
        const char* typeName;
        const char* menu; // null: no entry
        int outputs;      // -1: at most one
        bool takesTime;
    };
    for (const Case& c :
         {Case{"ActivateSceneNode", "Activate Scene", -1, false},
          Case{"ApplySceneRenderSettingsNode", "Apply Scene Render Settings", -1, false},
          Case{"SetActiveNode", "Set Active", -1, false}, Case{"EnableCardboardNode", "Enable Cardboard", -1, false},
          Case{"FocusInputModuleNode", "Focus Input Module", -1, false},
          Case{"ExitVirtualPointerNode", "Exit Virtual Pointer Node", -1, false},
          Case{"ExitVideo360PointerNode", nullptr, -1, false}, Case{"WaitForSecondsNode", "Wait for Seconds", -1, true},
          Case{"WaitForSceneLoadNode", "Wait for Scene Load", -1, true}, Case{"CanBindNode", "Can Bind", 2, false},
          Case{"EvalVRDevice", "Evaluate VR Device", 2, false}})
    {
        SCOPED_TRACE(c.typeName);
        const Engine::TypeInfo* type =
            Engine::TypeRegistry::Instance().Find(std::string("Tarn.Corvale.Vignette.Data.") + c.typeName);
        ASSERT_NE(type, nullptr);
        const NodeMenuAttribute* menu = type->GetAttribute<NodeMenuAttribute>();
        EXPECT_EQ(menu != nullptr, c.menu != nullptr);
        if (c.menu != nullptr && menu != nullptr)
        {
            EXPECT_EQ(menu->MenuPath, c.menu);
            EXPECT_EQ(menu->VignetteGraphType, &VignetteGraph::StaticType());
        }
        std::unique_ptr<Engine::Object> made = type->Create();
        auto* node = dynamic_cast<VignetteNode*>(made.get());
        ASSERT_NE(node, nullptr);
        const OutputRule rule = node->GetOutputRule();
        EXPECT_EQ(rule.Rule(), c.outputs < 0 ? OutputRule::RuleType::Passthrough : OutputRule::RuleType::Static);
        EXPECT_EQ(rule.Value(), std::max(c.outputs, 0));
        EXPECT_EQ(node->TakesTime(), c.takesTime);
    }
    const Engine::TypeInfo& branch = BranchBoolNode::StaticType();
    EXPECT_TRUE(branch.IsAbstract());
    EXPECT_EQ(branch.GetAttribute<NodeMenuAttribute>(), nullptr);
    const auto* obsolete = ExitVideo360PointerNode::StaticType().GetAttribute<ObsoleteAttribute>();
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(obsolete->Message, "ExitVideo360PointerNode has been deprecated. Use ExitVirtualPointerNode instead.");
    EXPECT_EQ(ExitVirtualPointerNode::StaticType().GetAttribute<ObsoleteAttribute>(), nullptr);
}

TEST_F(StateNodeTypesTest, StoredNodesLoadWithTheirFields)
{
    auto* graph = LoadAsset<VignetteGraph>("Assets/Resources/Story/States.asset");
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    // A chain of single outputs up to the branch.
    std::vector<VignetteNode*> nodes{graph->Entry.Get()};
    while (nodes.back() != nullptr && nodes.back()->Children.size() == 1 && nodes.size() < 20)
        nodes.push_back(nodes.back()->Children[0].Get());
    ASSERT_EQ(nodes.size(), 9u);
    ASSERT_EQ(nodes[8]->Children.size(), 2u);
    nodes.push_back(nodes[8]->Children[0].Get());
    nodes.push_back(nodes[8]->Children[1].Get());
    EXPECT_EQ(dynamic_cast<ActivateSceneNode&>(*nodes[0]).Scene(), ForestGuid);
    auto& apply = dynamic_cast<ApplySceneRenderSettingsNode&>(*nodes[1]);
    EXPECT_EQ(apply.Scene(), CaveGuid);
    ASSERT_NE(apply.RenderSettings(), nullptr);
    EXPECT_EQ(apply.RenderSettings()->Name(), "Dusk");
    auto& setActive = dynamic_cast<SetActiveNode&>(*nodes[2]);
    EXPECT_EQ(setActive.GetBinder().ToString(), "Entity : Gate");
    EXPECT_TRUE(setActive.Active());
    EXPECT_TRUE(dynamic_cast<EnableCardboardNode&>(*nodes[3]).Enabled());
    EXPECT_EQ(dynamic_cast<FocusInputModuleNode&>(*nodes[4]).Id(), 1);
    EXPECT_EQ(nodes[5]->GetType().Name(), "ExitVideo360PointerNode");
    EXPECT_FLOAT_EQ(dynamic_cast<WaitForSecondsNode&>(*nodes[6]).Seconds(), 0.5f);
    auto& wait = dynamic_cast<WaitForSceneLoadNode&>(*nodes[7]);
    EXPECT_FALSE(wait.ActivateIfLoaded());
    EXPECT_EQ(wait.Scene(), CaveGuid);
    EXPECT_EQ(dynamic_cast<CanBindNode&>(*nodes[8]).GetBinder().ToString(), "Entity : Gate");
    EXPECT_EQ(dynamic_cast<EvalVRDevice&>(*nodes[9]).Device(), CorvaleAppData::VRDevice::Video360);
    EXPECT_EQ(dynamic_cast<EvalVRDevice&>(*nodes[10]).Device(), CorvaleAppData::VRDevice::GearVR);

    // Defaults of fields left out.
    EXPECT_TRUE(WaitForSceneLoadNode().ActivateIfLoaded());
    EXPECT_EQ(EvalVRDevice().Device(), CorvaleAppData::VRDevice::Unset);
}

TEST_F(StateNodeTypesTest, NodesWhoseServiceIsNotWiredReportItAndMoveOn)
{
    Start({.input = false, .pointer = false, .sceneLoads = false});
    auto& activate = MakeNode<ActivateSceneNode>("Activate");
    activate.SetScene(ForestGuid);
    auto& focus = MakeNode<FocusInputModuleNode>("Focus");
    auto& exit = MakeNode<ExitVirtualPointerNode>("Exit");
    struct Case
    {
        VignetteNode* node;
        std::string error;
    };
    for (const Case& c :
         {Case{&activate,
               NodeError("No AsyncSceneLoadManager on the application; cannot activate the Scene 'Forest'.")},
          Case{&focus,
               NodeError("No InputModuleManager on the application's input module; cannot focus input module 0.")},
          Case{&exit, NodeError("No VirtualPointer on the application; there is no pointer to exit.")}})
    {
        SCOPED_TRACE(c.node->Name());
        log.Clear();
        calls.Clear();
        Play(*c.node);
        EXPECT_EQ(log.Errors(), Strings{c.error});
        EXPECT_TRUE(Arrived());
    }
}

} // namespace
