/*
 * Checks the reflection attributes that give node types their menu entry and help text, and those
 * that tie an editor type to the graph type it edits. The types declared here carry no behaviour
 * of their own: TARN_DEFINE_TYPE attaches their attributes, and the tests read them back through
 * StaticType(). No graph is built or played, so the cases depend on type information alone.
 */
#include "StoryTestNodes.h"

#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/graph/OutletNode.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/SubgraphNode.h"

#include <gtest/gtest.h>

using namespace StoryTests;
using Tarn::Plotweaver::VignetteData::NodeHelpAttribute;
using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;
using Tarn::Plotweaver::VignetteData::PlotweaverAttribute;

namespace EditorTests
{

// A derived graph type, editors declared for graph types, and one declared for a type that is no graph.
class SceneGraph : public VignetteGraph
{
    TARN_OBJECT(SceneGraph, VignetteGraph, "Testing.Story.SceneGraph")
};
class StoryEditor : public Engine::Object
{
    TARN_OBJECT(StoryEditor, Engine::Object, "Testing.Story.StoryEditor")
};
class SceneEditor : public StoryEditor
{
    TARN_OBJECT(SceneEditor, StoryEditor, "Testing.Story.SceneEditor")
};
class BrokenEditor : public Engine::Object
{
    TARN_OBJECT(BrokenEditor, Engine::Object, "Testing.Story.BrokenEditor")
};

TARN_DEFINE_TYPE(SceneGraph) {}
TARN_DEFINE_TYPE(StoryEditor)
{
    // Names the base graph type. A query for VignetteGraph matches this editor, while one for the
    // derived SceneGraph does not.
    type.Attribute(PlotweaverAttribute(VignetteGraph::StaticType()));
}
TARN_DEFINE_TYPE(SceneEditor)
{
    // SceneEditor has its own declaration for SceneGraph and, through its base StoryEditor, also
    // answers for VignetteGraph.
    type.Attribute(PlotweaverAttribute(SceneGraph::StaticType()));
}
TARN_DEFINE_TYPE(BrokenEditor)
{
    // Engine::Object is no VignetteGraph. Declaring it is accepted here; the error comes when
    // IsPlotweaverFor is asked about this editor.
    type.Attribute(PlotweaverAttribute(Engine::Object::StaticType()));
}

} // namespace EditorTests

namespace
{

using namespace EditorTests;

TEST(NodeMenuAttributeTest, FlowNodesDeclareTheirMenuEntriesAndHelp)
{
    struct Case
    {
        // Held by reference because types are told apart by the address of their TypeInfo, as the
        // VignetteGraphType check below does.
        const Engine::TypeInfo& type;
        const char* path;
        const char* name;
        const char* help;
    };
    const Case cases[] = {
        {Tarn::Plotweaver::Nodes::JumpNode::StaticType(), "Jump", "Jump",
         "Jump nodes transition immediately to their only child node and are meant to serve an organizational "
         "purpose but not a functional purpose."},
        {Tarn::Plotweaver::Nodes::LogNode::StaticType(), "Log", "Log",
         "Log Nodes output a debug log message and immediately transition to the next node."},
        {Tarn::Plotweaver::Nodes::RandomChoiceNode::StaticType(), "Random", "Random",
         "Random nodes will immediately exit and pass control to a random child node."},
        {Tarn::Plotweaver::Nodes::SubgraphNode::StaticType(), "State/Subgraph", "Subgraph",
         "Encapsulates a graph as a node. Output pins are added for each Outlet Node contained in the graph"},
        {Tarn::Plotweaver::Nodes::OutletNode::StaticType(), "State/Outlet", "Outlet",
         "Defines a named output for a graph that will be used as a subgraph."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type.FullName());
        const auto* menu = c.type.GetAttribute<NodeMenuAttribute>(false);
        const auto* help = c.type.GetAttribute<NodeHelpAttribute>(false);
        // A missing attribute ends the whole test here, before the null pointer is used below, so
        // the remaining cases are not reached.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(menu->MenuPath, c.path);
        // The display name is the last segment of the path: "State/Subgraph" gives "Subgraph", and
        // "Jump", having no slash, gives "Jump".
        EXPECT_EQ(menu->DisplayName(), c.name);
        EXPECT_EQ(menu->VignetteGraphType, &VignetteGraph::StaticType());
        EXPECT_EQ(menu->Priority, 0);
        EXPECT_EQ(help->HelpText, c.help);
    }
}

TEST(NodeMenuAttributeTest, EditorsAreFoundForTheirExactGraphType)
{
    const auto& graph = VignetteGraph::StaticType();
    const auto& scene = SceneGraph::StaticType();
    // The graph type has to match exactly, but declarations are inherited between editors.
    // StoryEditor therefore rejects SceneGraph although it derives from VignetteGraph, while
    // SceneEditor accepts both types.
    EXPECT_TRUE(PlotweaverAttribute::IsPlotweaverFor(StoryEditor::StaticType(), graph));
    EXPECT_FALSE(PlotweaverAttribute::IsPlotweaverFor(StoryEditor::StaticType(), scene));
    EXPECT_TRUE(PlotweaverAttribute::IsPlotweaverFor(SceneEditor::StaticType(), scene));
    EXPECT_TRUE(PlotweaverAttribute::IsPlotweaverFor(SceneEditor::StaticType(), graph)) << "inherited declaration";

    struct Case
    {
        const Engine::TypeInfo& editor;
        const Engine::TypeInfo& graphType;
        const char* message;
    };
    // The first case fails on the type being asked about, the second on the type the editor itself
    // declares, even though its query is a valid graph type.
    const Case failures[] = {
        {StoryEditor::StaticType(), Engine::Object::StaticType(),
         "The type specified by 'graphType' must be a subtype of VignetteGraph."},
        {BrokenEditor::StaticType(), graph,
         "PlotweaverAttribute used on class BrokenEditor to specify a type (Object) that does not inherit from "
         "VignetteGraph."},
    };
    for (const Case& c : failures)
    {
        SCOPED_TRACE(c.message);
        try
        {
            // The result is dropped because the call has to throw. If it returns, FAIL records the
            // failure and leaves the test.
            PlotweaverAttribute::IsPlotweaverFor(c.editor, c.graphType);
            FAIL() << "expected an argument error";
        }
        catch (const Engine::ArgumentException& error)
        {
            // The text uses short type names, "BrokenEditor" and "Object", not the full
            // "Testing.Story.BrokenEditor".
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

} // namespace
