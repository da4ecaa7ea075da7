/*
 * Checks the scene and state nodes in two ways: that a stored graph loads with the right node
 * types and field values, and that nodes whose service is not wired to the application report it
 * once and let the story go on. The first test only reads the asset and never calls Start(); the
 * second loads the start scene with three services left out and plays each node twice.
 */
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

TEST_F(StateNodeTypesTest, StoredNodesLoadWithTheirFields)
{
    auto* graph = LoadAsset<VignetteGraph>("Assets/Resources/Story/States.asset");
    ASSERT_NE(graph, nullptr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    // A chain of single outputs up to the branch.
    std::vector<VignetteNode*> nodes{graph->Entry.Get()};
    // The walk stops at the first node that has not exactly one output. The limit of 20 ends it if
    // the stored graph loops, and the null check covers a missing entry; both then fail the count
    // below.
    while (nodes.back() != nullptr && nodes.back()->Children.size() == 1 && nodes.size() < 20)
        nodes.push_back(nodes.back()->Children[0].Get());
    // Nine nodes take the indexes 0 to 8, with the branch last. Its two outputs are appended next
    // and become 9 and 10.
    ASSERT_EQ(nodes.size(), 9u);
    ASSERT_EQ(nodes[8]->Children.size(), 2u);
    nodes.push_back(nodes[8]->Children[0].Get());
    nodes.push_back(nodes[8]->Children[1].Get());
    // A dynamic_cast to a reference throws on a wrong type, so each of these casts also checks
    // which node type was stored at that place.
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
    // Compared by its reflected type name, as no field of this node is read.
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
    // Services not named here keep their default of true, so the sun and analytics stay wired.
    Start({.input = false, .pointer = false, .sceneLoads = false});
    auto& activate = MakeNode<ActivateSceneNode>("Activate");
    activate.SetScene(ForestGuid);
    // No id is set on this node, and the expected message therefore speaks of input module 0.
    auto& focus = MakeNode<FocusInputModuleNode>("Focus");
    auto& exit = MakeNode<ExitVirtualPointerNode>("Exit");
    auto& wait = MakeNode<WaitForSceneLoadNode>("Wait");
    wait.SetScene(CaveGuid);
    struct Case
    {
        VignetteNode* node;
        std::string error;
    };
    // The nodes are set up with GUIDs, yet the expected messages give the scene names: Forest and
    // Cave.
    for (const Case& c :
         {Case{&activate,
               NodeError("No AsyncSceneLoadManager on the application; cannot activate the Scene 'Forest'.")},
          Case{&focus,
               NodeError("No InputModuleManager on the application's input module; cannot focus input module 0.")},
          Case{&exit, NodeError("No VirtualPointer on the application; there is no pointer to exit.")},
          Case{&wait, NodeError("No AsyncSceneLoadManager on the application; not waiting for the Scene 'Cave'.")}})
    {
        SCOPED_TRACE(c.node->Name());
        log.Clear();
        // Clears the last case's Next.Enter, which would otherwise make Arrived() true before this
        // node has done anything.
        calls.Clear();
        Play(*c.node);
        EXPECT_EQ(log.Errors(), Strings{c.error});
        EXPECT_TRUE(Arrived());
        // A story that passes again (a loop) is not told again.
        log.Clear();
        calls.Clear();
        // The first Play() gave the node its "Next" child, so this one adds none and the story
        // arrives at the same node again, on a new Director. Only the node object is shared by
        // both runs, and it must be the same one for the silence to mean anything.
        Play(*c.node);
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(Arrived());
    }
}

} // namespace
