// Picking views by node type, the edit view, node help windows and popup windows.

#include "EditorFixture.h"

#include "editor/GraphDrawingAssets.h"
#include "editor/PopupWindow.h"
#include "platform/gui/GuiDrawList.h"

#include <algorithm>
#include <limits>

namespace Testing
{
namespace
{

using Tarn::Plotweaver::Graph::GraphEditor;
using Tarn::Plotweaver::Graph::Drawing::VignetteNodeHelpWindow;

class NodeViewTest : public EditorFixture
{
};

TEST_F(NodeViewTest, AKindWithoutAViewTakesItsBaseKindsAndTheWalkStopsAtTheRootType)
{
    MakeThreeNodes();
    // The lookup writes its result into the map it is given, so the test works on a copy of the
    // editor's table.
    auto map = editor->typeDrawers;
    EXPECT_EQ(GraphEditor::GetViewForType(EditorTestSubNode::StaticType(), map, Engine::Object::StaticType()),
              &EditorTestNodeView::StaticType());
    EXPECT_EQ(map.at(&EditorTestSubNode::StaticType()), &EditorTestNodeView::StaticType()) << "remembered";

    // A second copy is needed because the first now holds a remembered entry, which would answer
    // without a walk.
    auto fresh = editor->typeDrawers;
    // With EditorTestNode as the root, the walk ends there without using that type's own view,
    // hence null although a view is registered for it.
    EXPECT_EQ(GraphEditor::GetViewForType(EditorTestSubNode::StaticType(), fresh, EditorTestNode::StaticType()),
              nullptr);
}

TEST_F(NodeViewTest, BindingGivesTheViewsTheTypeNameTheNodeAndTheEditor)
{
    MakeThreeNodes();
    EditorTestSubNode sub;
    Tarn::Plotweaver::Graph::NodeViewState record;
    // The derived type has no view of its own, so both its view and its edit view come from the
    // base type. The display name is still that of the derived type, without its namespace.
    editor->BindToViews(sub, record, Engine::Object::StaticType());
    ASSERT_NE(record.nodeView, nullptr);
    EXPECT_EQ(&record.nodeView->GetType(), &EditorTestNodeView::StaticType());
    EXPECT_EQ(record.nodeView->displayName, "EditorTestSubNode");
    EXPECT_EQ(record.nodeView->Target.Get(), &sub);
    EXPECT_EQ(record.nodeView->graphEditor, editor.get());
    ASSERT_NE(record.nodeEditView, nullptr);
    EXPECT_EQ(record.GetConnectionLabel(3), "3");

    Engine::Object plain;
    // Binding the same record again replaces its view. It also has to clear the old edit view,
    // which would otherwise stay behind for a node type that has none.
    editor->BindToViews(plain, record, Engine::Object::StaticType());
    EXPECT_EQ(&record.nodeView->GetType(), &Tarn::Plotweaver::Graph::NodeViews::NodeView::StaticType())
        << "the default view";
    EXPECT_EQ(record.nodeEditView, nullptr);
}

TEST_F(NodeViewTest, TheSelectedNodeDrawsItsEditViewInTheEditState)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    EXPECT_EQ(Drawn().FindText("editing"), nullptr);
    // This click comes one frame after the first, so it counts as the second of a pair and opens
    // the edit state. Selecting alone draws no edit view.
    ClickAt({150, 150});
    ASSERT_EQ(StateName(), "EditNodeState");
    EXPECT_NE(Drawn().FindText("editing"), nullptr);
}

TEST_F(NodeViewTest, TheHelpWindowShowsTheHelpTheKindDeclaresItself)
{
    // The window takes its position from the last argument and adds its own size of 300 by 200.
    const VignetteNodeHelpWindow own("Test", EditorTestNode::StaticType(), {10, 20});
    EXPECT_EQ(own.headerText, "Test Node Help");
    EXPECT_EQ(own.helpText, "Connects the test graph.");
    EXPECT_EQ(own.rect, Engine::Rect(10, 20, 300, 200));
    const VignetteNodeHelpWindow inherited("Sub", EditorTestSubNode::StaticType(), {});
    // Help text is not inherited: the base type declares one, but the derived type gets the error
    // text.
    EXPECT_EQ(inherited.helpText, VignetteNodeHelpWindow::NO_HELP_ATTRIB_ERROR);
}

TEST_F(NodeViewTest, APopupClosesWithItsCloseButton)
{
    MakeEditor({{100, 100}}, {{}});
    VignetteNodeHelpWindow help("Test", EditorTestNode::StaticType(), {400, 300});
    bool closed = false;
    // This replaces the fixture's callback so that the popup is drawn in the same passes as the
    // editor. It captures locals by reference, so no frame may run after the test body ends.
    onGui = [&]
    {
        editor->Draw(Screen);
        // Draw stands on the left so that the popup is drawn in each pass; the other way round,
        // the short circuit would skip it once closed is true. Keeping the old value stops a later
        // pass from losing the result.
        closed = help.Draw() || closed;
    };
    Frame();
    EXPECT_EQ(gui.WindowOrder().front(), help.windowID) << "forced to the front";
    const Engine::DrawCommand* close = Drawn().FindText("x");
    ASSERT_NE(close, nullptr);
    ClickAt(close->rect.center());
    EXPECT_TRUE(closed);
}

TEST(GraphDrawingAssetsTest, TheBuiltInIconsDecodeToTheirSizes)
{
    using Tarn::Plotweaver::Graph::Drawing::GraphDrawingAssets;
    // The list holds pointers to the accessor functions, so each icon is fetched and decoded
    // inside the loop.
    for (auto* icon : {&GraphDrawingAssets::BlueDotTexture, &GraphDrawingAssets::PlusDotTexture,
                       &GraphDrawingAssets::GrayPlusDotTexture, &GraphDrawingAssets::GrayDotTexture,
                       &GraphDrawingAssets::GreenDotTexture, &GraphDrawingAssets::MagentaDotTexture})
    {
        const Engine::Texture2D* texture = icon().Texture();
        EXPECT_EQ(texture->Width(), 14);
        EXPECT_EQ(texture->Height(), 14);
    }
    EXPECT_EQ(GraphDrawingAssets::SubgraphIcon().Texture()->Width(), 256);
    EXPECT_EQ(GraphDrawingAssets::SubgraphIcon().Texture()->Height(), 141);
    // The grip icon is built straight from its Base64 text instead of through an accessor.
    Tarn::Core::ImmediateGui::BuiltInTexture2D grip{std::string(GraphDrawingAssets::ScaleIconBase64)};
    EXPECT_EQ(grip.Texture()->Width(), 8);
}

TEST(ViewStateComparerTest, OrdersByIdEvenWhenTheIdsAreFarApart)
{
    using Tarn::Plotweaver::Graph::NodeViewState;
    std::vector<std::shared_ptr<NodeViewState>> records;
    // The ids are unsorted and almost the full int range apart. A comparer that subtracted them
    // would overflow, since max - (min + 1) does not fit in an int, and could put the largest id
    // before the smallest.
    for (int id : {std::numeric_limits<int>::max(), -5, std::numeric_limits<int>::min() + 1, 7})
    {
        records.push_back(std::make_shared<NodeViewState>());
        records.back()->ID = id;
    }
    std::stable_sort(records.begin(), records.end(), Tarn::Plotweaver::Graph::ViewStateComparer());
    std::vector<int> ids;
    for (const auto& record : records)
        ids.push_back(record->ID);
    EXPECT_EQ(ids, (std::vector<int>{std::numeric_limits<int>::min() + 1, -5, 7, std::numeric_limits<int>::max()}));
}

} // namespace
} // namespace Testing
