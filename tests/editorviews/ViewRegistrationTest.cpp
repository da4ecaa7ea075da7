// Two view classes claiming one node kind make every editor's set-up fail. The registration is for
// the whole process, so this program is apart from the other editor tests.

#include "support/LogCapture.h"

#include "editor/EditorTypes.h"
#include "editor/GraphEditor.h"
#include "editor/NodeView.h"
#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"

#include <gtest/gtest.h>

namespace Testing
{

class TwiceViewedNode : public Engine::Object
{
    TARN_OBJECT(TwiceViewedNode, Engine::Object, "Testing.TwiceViewedNode")
};

/// Draws TwiceViewedNode; the class derived from it inherits that claim, a second one.
class FirstTwiceView : public Tarn::Plotweaver::Graph::NodeViews::NodeView
{
    TARN_OBJECT(FirstTwiceView, Tarn::Plotweaver::Graph::NodeViews::NodeView, "Testing.FirstTwiceView")
};
class SecondTwiceView : public FirstTwiceView
{
    TARN_OBJECT(SecondTwiceView, FirstTwiceView, "Testing.SecondTwiceView")
};

TARN_DEFINE_TYPE(TwiceViewedNode) {}
TARN_DEFINE_TYPE(FirstTwiceView)
{
    type.Attribute(Tarn::Plotweaver::Graph::NodeViews::NodeViewAttribute(TwiceViewedNode::StaticType()));
}
TARN_DEFINE_TYPE(SecondTwiceView) {}

namespace
{

TEST(ViewRegistrationTest, TwoViewsForOneNodeKindAreReportedAndSetUpFails)
{
    Tarn::Plotweaver::Graph::RegisterEditorTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<TwiceViewedNode>();
    registry.Register<FirstTwiceView>();
    registry.Register<SecondTwiceView>();

    LogCapture log;
    Tarn::Plotweaver::Graph::GraphViewState view;
    Tarn::Plotweaver::Graph::GraphEditor editor;
    editor.graphViewState = &view;
    EXPECT_THROW(editor.Initialize(), Engine::InvalidOperationException);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Tarn.Plotweaver.Graph.GraphEditor]: Exception Storing view "
                                                     "functions with key Testing.TwiceViewedNode"});
}

} // namespace
} // namespace Testing
