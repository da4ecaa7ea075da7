// What a GUI pass draws and lays out: automatic layout on the first draw, the grid, connections and
// output labels, culling, broken nodes, the command strip and the geometry helpers.

#include "EditorFixture.h"

#include "editor/GraphVisualConfig.h"
#include "platform/gui/GuiDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Testing
{
namespace
{

using Engine::Vector2;

class GraphEditorDrawTest : public EditorFixture
{
protected:
    std::size_t LinesDrawn() const { return Drawn().OfKind(Engine::DrawKind::Line).size(); }
};

TEST_F(GraphEditorDrawTest, TheFirstDrawLaysOutAGraphWhoseNodesMostlySitAtTheOrigin)
{
    struct Case
    {
        std::vector<Vector2> positions;
        bool laidOut;
    };
    // Four of four and three of four nodes at the origin trigger the layout, while two of four,
    // exactly half, do not.
    const std::vector<Case> cases = {
        {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, true},
        {{{0, 0}, {0, 0}, {0, 0}, {40, 0}}, true},
        {{{0, 0}, {0, 0}, {40, 0}, {40, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "nodes at the origin: " << std::count(c.positions.begin(), c.positions.end(), Vector2()));
        MakeEditor(c.positions, {{1, 2, 3}, {}, {}, {}});
        // MakeEditor has already drawn the first frame. The expected y of 290 centres a node 220
        // high in the 800 px screen: (800 - 220) / 2.
        EXPECT_EQ(PositionOf(0) == Vector2(450, 290), c.laidOut);
    }
}

TEST_F(GraphEditorDrawTest, AtTheSmallestZoomTheGridPitchGrowsTo80)
{
    MakeEditor({{100, 100}}, {{}});
    editor->visuals->DrawInfo = false;
    // The request for 0.01 is raised to the lower bound of 0.07.
    editor->SetZoom(0.01f);
    EXPECT_FLOAT_EQ(editor->Zoom(), 0.07f);
    Frame();
    std::vector<float> xs;
    // Vertical grid lines have equal x at both ends. The graph has a single node without children,
    // so no connection line can mix in.
    for (const Engine::DrawCommand* line : Drawn().OfKind(Engine::DrawKind::Line))
        if (line->from.x == line->to.x)
            xs.push_back(line->from.x);
    ASSERT_GE(xs.size(), 2u);
    // A pitch of 80 graph units at zoom 0.07 is 5.6 px on screen.
    EXPECT_NEAR(xs[1] - xs[0], 80.0f * 0.07f, 1e-3f);
}

TEST_F(GraphEditorDrawTest, ANodeWithTwoOutputsAndOneChildDrawsOneConnectionAndOneOutputLabel)
{
    // The -1 entry gives node 0 a second output that leads nowhere: output 0 draws a line and its
    // label, output 1 only a label.
    MakeEditor({{100, 100}, {500, 100}}, {{1, -1}, {}});
    Frame();
    const Engine::GuiDrawList& drawn = Drawn();
    EXPECT_NE(drawn.FindText("0"), nullptr) << "the connection's label";
    EXPECT_NE(drawn.FindText("1"), nullptr) << "the unconnected output's label";
    const Vector2 exit = editor->GetNodeExit(0, 0);
    const auto lines = drawn.OfKind(Engine::DrawKind::Line);
    // Both end points must match exactly, which ties the drawn line to the geometry helpers and
    // leaves grid lines out of the count.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const Engine::DrawCommand* line)
                            { return line->from == exit && line->to == editor->GetNodeEnter(1); }),
              1);
}

TEST_F(GraphEditorDrawTest, NodesAndConnectionsOutsideTheContainerAreCulled)
{
    // Nodes 1 and 2 and the connection between them lie beyond the 1000 px wide screen. Node 0 has
    // an empty child list, not a -1 entry, so it adds no label "0" that would spoil the check
    // below.
    MakeEditor({{100, 100}, {5000, 100}, {5000, 5000}}, {{}, {2}, {}});
    Frame();
    // Node ids serve as window ids, so a culled node is one whose id is absent from the window
    // order.
    const auto& order = gui.WindowOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), 0), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), 1), order.end());
    EXPECT_EQ(Drawn().FindText("0"), nullptr) << "the label of a connection far outside";
    // At zoom 1 without scroll, screen and graph coordinates agree, so the rectangle is the node's
    // position with its 300 by 220 size.
    EXPECT_EQ(editor->view.NodeViewStates[1]->renderRect, Engine::Rect(5000, 100, 300, 220))
        << "culled nodes still know where they are on screen";
}

TEST_F(GraphEditorDrawTest, AConnectionFromANodeOutsideTheViewToANodeInsideIsDrawn)
{
    // Node 0 ends at x = -2000 + 300 = -1700, well off screen, yet its line enters the visible
    // area. Culling a connection by its source node alone would lose it.
    MakeEditor({{-2000, 100}, {100, 100}}, {{1}, {}});
    Frame();
    const auto& order = gui.WindowOrder();
    EXPECT_EQ(std::find(order.begin(), order.end(), 0), order.end());
    const auto lines = Drawn().OfKind(Engine::DrawKind::Line);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const Engine::DrawCommand* line) { return line->to == editor->GetNodeEnter(1); }),
              1);
}

TEST_F(GraphEditorDrawTest, DrawingWithoutInputNeverMovesANode)
{
    // Fractional positions, zoom and scroll would expose any rounding on the way to the screen and
    // back. Twenty frames let small errors add up, and the comparison is exact.
    MakeEditor({{100.3f, 99.7f}, {500, 100}}, {{1}, {}});
    editor->SetZoom(0.7f);
    editor->SetScroll({13.1f, -7.9f});
    Frame(20);
    EXPECT_EQ(PositionOf(0), Vector2(100.3f, 99.7f));
}

TEST_F(GraphEditorDrawTest, ANodeThatFailsToDrawShowsTheBrokenBoxAndTheOthersStillDraw)
{
    MakeEditor({{100, 100}, {500, 100}}, {{}, {}});
    // The flag is set after the first frame, so this node has drawn normally once before it starts
    // to fail.
    editor->nodes[0]->breaks = true;
    Frame();
    bool found = false;
    for (const Engine::DrawCommand& command : Drawn().Commands())
        if (command.kind == Engine::DrawKind::Text &&
            Drawn().TextOf(command).starts_with("the view cannot draw this node : "))
            found = true;
    EXPECT_TRUE(found);
    // Node 0 throws before its base Draw, so this title has to come from node 1.
    EXPECT_NE(Drawn().FindText("EditorTestNode"), nullptr) << "the other node's title";
}

TEST_F(GraphEditorDrawTest, TheCommandStripShowsTheStateAndResetsPanAndZoom)
{
    MakeThreeNodes();
    EXPECT_NE(Drawn().FindText("Idle"), nullptr);
    editor->SetScroll({30, 40});
    editor->SetZoom(0.5f);
    Frame();
    // The strip shows the scroll first, then the zoom with three decimals.
    EXPECT_NE(Drawn().FindText("(30, 40) 0.500"), nullptr);
    Engine::Rect strip;
    ASSERT_TRUE(gui.WindowScreenRect(Tarn::Plotweaver::Graph::GraphEditor::COMMAND_WINDOW_ID, strip));
    // The strip is 160 px wide against the right edge: 1000 - 160 = 840.
    EXPECT_EQ(strip, Engine::Rect(840, 0, 160, 800));
    const Engine::DrawCommand* reset = Drawn().FindText("Reset Pan/Zoom");
    ASSERT_NE(reset, nullptr);
    ClickAt(reset->rect.center());
    EXPECT_EQ(editor->Scroll(), Vector2());
    EXPECT_EQ(editor->Zoom(), 1.0f);
}

TEST_F(GraphEditorDrawTest, StoredZoomAndScrollOutsideTheirBoundsAreBroughtBack)
{
    MakeThreeNodes();
    struct Case
    {
        float zoom;
        float scrollX;
        float expectedZoom;
    };
    for (const Case& c : {Case{50.0f, std::numeric_limits<float>::infinity(), 2.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.07f},
                          Case{-1.0f, 10.0f, 0.07f}})
    {
        // Writing the fields directly bypasses SetZoom and SetScroll, so the next frame has to
        // repair the values. NaN is the awkward case: every ordered comparison with it is false,
        // so a plain clamp can let it through.
        editor->view.Zoom = c.zoom;
        editor->view.Scroll = {c.scrollX, 0};
        Frame();
        EXPECT_EQ(editor->Zoom(), c.expectedZoom);
        EXPECT_TRUE(std::isfinite(editor->Scroll().x));
    }
}

TEST_F(GraphEditorDrawTest, BoundsAndFocusHelpers)
{
    MakeThreeNodes();
    EXPECT_EQ(editor->GetBounds({}), Engine::Rect());
    // Node 2 ends at y = 450 + 220 = 670, so the height from the top of node 0 is 670 - 100 = 570.
    EXPECT_EQ(editor->GetBounds({0, 2}), Engine::Rect(100, 100, 300, 570));
    editor->FocusOnNode(1);
    // The centre of node 1 is (500 + 150, 100 + 110). It lands in the middle of the whole 1000 by
    // 800 screen, with the command strip's width not taken off.
    EXPECT_EQ(editor->GraphToScreenPoint({650, 210}), Vector2(500, 400));
    // The rectangle would end at (1200, 900), so it shifts back by 200 and 100. Its size is kept.
    EXPECT_EQ(editor->GetFullyOnScreenRect({900, 700, 300, 200}), Engine::Rect(700, 600, 300, 200));
    // A rectangle wider than the screen cannot fit: it starts at x = 0 and still runs past the
    // right edge.
    EXPECT_EQ(editor->GetFullyOnScreenRect({-5, 10, 1200, 50}), Engine::Rect(0, 10, 1200, 50));
}

} // namespace
} // namespace Testing
