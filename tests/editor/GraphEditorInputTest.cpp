// The editor driven through GUI events: clicks, drags, marquees, pans, zoom, nudges and commands.

#include "EditorFixture.h"

#include "editor/AnimatePanState.h"
#include "editor/ConnectionEditState.h"
#include "editor/GraphVisualConfig.h"

namespace Testing
{
namespace
{

using Engine::Vector2;

class GraphEditorInputTest : public EditorFixture
{
};

TEST_F(GraphEditorInputTest, AClickSelectsANodeAndAClickOnTheEmptyGraphClearsIt)
{
    MakeThreeNodes();
    EXPECT_EQ(StateName(), "IdleState");
    // Node 0 covers x 100 to 400 and y 100 to 320, so this point hits it.
    ClickAt({150, 150});
    EXPECT_EQ(StateName(), "SelectedNodeState");
    EXPECT_EQ(Selected(), std::vector<int>{0});

    // Sixty frames are about a second, long enough that the next click is not taken as the second
    // of a pair.
    Frame(60);
    ClickAt({150, 500});
    EXPECT_EQ(Selected(), std::vector<int>{2}) << "a click on another node replaces the selection";

    // This point is below node 1, to the right of node 2 and left of the command strip, so it hits
    // only the empty graph.
    ClickAt({700, 700});
    EXPECT_EQ(StateName(), "IdleState");
    EXPECT_TRUE(Selected().empty());
}

TEST_F(GraphEditorInputTest, ASecondClickSoonAfterSelectingEntersTheEditStateALaterOneDoesNot)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    // Ten frames are about 0.17 s, inside the 0.4 s limit. The 40 frames used further down are
    // about 0.67 s, outside it.
    Frame(10);
    ClickAt({150, 150});
    EXPECT_EQ(StateName(), "EditNodeState");

    ClickAt({700, 700});
    EXPECT_EQ(StateName(), "IdleState");
    ClickAt({150, 150});
    Frame(40);
    ClickAt({150, 150});
    EXPECT_EQ(StateName(), "SelectedNodeState") << "0.4 s had passed";
}

TEST_F(GraphEditorInputTest, ADoubleClickOnAnUnselectedNodeReplacesTheSelectionThenEdits)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    // The wait separates the click on node 0 from the pair on node 2. Of that pair, the first
    // click replaces the selection and the second, a frame later, opens the edit state.
    Frame(60);
    ClickAt({150, 500});
    ClickAt({150, 500});
    EXPECT_EQ(StateName(), "EditNodeState");
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(GraphEditorInputTest, DraggingASelectedNodeMovesTheWholeSelection)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    // With shift held, a click adds to the selection instead of replacing it.
    Modifiers(true, false);
    ClickAt({150, 500});
    Modifiers(false, false);
    ASSERT_EQ(Selected(), (std::vector<int>{0, 2}));

    // The drag covers (50, 30). Both selected nodes move by that amount, although only node 0 is
    // under the mouse.
    DragFromTo({150, 150}, {200, 180});
    EXPECT_EQ(PositionOf(0), Vector2(150, 130));
    EXPECT_EQ(PositionOf(2), Vector2(150, 480));
    EXPECT_EQ(PositionOf(1), Vector2(500, 100));
}

TEST_F(GraphEditorInputTest, ASecondaryPressDuringANodeDragLeavesTheSelectionAndTheOtherNodesAlone)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    Modifiers(true, false);
    ClickAt({150, 500});
    Modifiers(false, false);
    // Separate frames make the secondary press arrive while the primary drag is still running.
    // ClickAt and DragFromTo would each finish their gesture in a single frame.
    Press({150, 150});
    Move({170, 150});
    Press({170, 150}, 1);
    Release({170, 150}, 1);
    Release({170, 150});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
    // The one move of 20 px is applied once: 100 + 20 = 120. The secondary button neither ends the
    // drag early nor drops node 2 from it.
    EXPECT_EQ(PositionOf(2), Vector2(120, 450));
}

TEST_F(GraphEditorInputTest, AMarqueeReplacesTheSelectionAndWithShiftAddsToIt)
{
    MakeThreeNodes();
    ClickAt({550, 150});
    ASSERT_EQ(Selected(), std::vector<int>{1});

    // The drag starts on the empty graph. The marquee reaches only x = 120, so it overlaps nodes 0
    // and 2 by 20 px; touching a node is enough to select it.
    DragFromTo({50, 50}, {120, 700});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2})) << "nodes 0 and 2 lie under it";

    ClickAt({550, 150});
    Modifiers(true, false);
    // Starting at y = 420, below node 0's bottom edge at 320, the marquee covers only node 2,
    // which shift adds to node 1.
    DragFromTo({50, 420}, {120, 700});
    Modifiers(false, false);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
}

TEST_F(GraphEditorInputTest, AMarqueeOverAnAlreadySelectedNodeDoesNotListItTwice)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    Modifiers(true, false);
    // The marquee is left open so that the pending list can be read before the release merges it
    // into the selection.
    Press({50, 50});
    Move({120, 700});
    // Node 0 is under the marquee too but already selected, so only node 2 is pending.
    EXPECT_EQ(editor->SelectionManager->PotentialSelections, std::vector<int>{2});
    Release({120, 700});
    Modifiers(false, false);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
}

TEST_F(GraphEditorInputTest, TheMiddleButtonPansAndInAReadOnlyEditorThePrimaryButtonPansInstead)
{
    MakeThreeNodes();
    // Button 2 is the middle button. At zoom 1 the scroll changes by exactly the mouse movement.
    DragFromTo({700, 600}, {650, 640}, 2);
    EXPECT_EQ(editor->Scroll(), Vector2(-50, 40));
    EXPECT_FALSE(editor->SelectionManager->MarqueeActive);

    editor->ReadOnly = true;
    editor->SetScroll({});
    DragFromTo({700, 600}, {720, 610});
    EXPECT_EQ(editor->Scroll(), Vector2(20, 10));
    EXPECT_TRUE(Selected().empty()) << "no marquee in a read-only editor";

    // The pan above left the scroll at (20, 10), so node 0 now starts at (120, 110) on screen and
    // is still under this press.
    DragFromTo({150, 150}, {250, 150});
    EXPECT_EQ(PositionOf(0), Vector2(100, 100)) << "nodes cannot be dragged";
}

TEST_F(GraphEditorInputTest, TheWheelZoomsAboutTheMouseAndStopsAtTheBounds)
{
    MakeThreeNodes();
    const Vector2 mouse(0, 0);
    const Vector2 before = editor->ScreenToGraphPoint(mouse);
    // A positive wheel delta zooms out and a negative one zooms in. The graph point under the
    // mouse has to stay where it was.
    gui.PostScrollWheel(mouse, {0, 30});
    Frame();
    EXPECT_FLOAT_EQ(editor->Zoom(), 0.7f);
    const Vector2 after = editor->ScreenToGraphPoint(mouse);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);

    const Vector2 corner(650, 700);
    gui.PostScrollWheel(corner, {0, -1000});
    Frame();
    EXPECT_FLOAT_EQ(editor->Zoom(), 2.0f);
    // The scroll is stored once the zoom is at its upper bound. A pan correction based on the
    // requested zoom rather than the one reached would shift the graph with each further wheel
    // step.
    const Vector2 scroll = editor->Scroll();
    gui.PostScrollWheel(corner, {0, -10});
    Frame();
    EXPECT_EQ(editor->Scroll(), scroll) << "at MaxZoom a further zoom-in leaves the graph in place";
}

TEST_F(GraphEditorInputTest, ArrowKeysNudgeBy20By5WithShiftAndOntoTheGridWithControl)
{
    MakeEditor({{101, 100}}, {{}});
    // The arrow keys move the selection, so the node has to be selected first.
    ClickAt({150, 150});
    gui.PostKeyDown(Engine::KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(PositionOf(0), Vector2(121, 100));
    Modifiers(true, false);
    gui.PostKeyDown(Engine::KeyCode::DownArrow);
    Frame();
    EXPECT_EQ(PositionOf(0), Vector2(121, 105));
    Modifiers(false, true);
    gui.PostKeyDown(Engine::KeyCode::LeftArrow);
    Frame();
    // The snap works on both axes: y goes from 105 back to 100 although the key moves the node
    // sideways.
    EXPECT_EQ(PositionOf(0), Vector2(100, 100)) << "101 + 20 - 20, then snapped to 20";
    Modifiers(false, false);
    gui.PostKeyDown(Engine::KeyCode::UpArrow);
    Frame();
    EXPECT_EQ(PositionOf(0), Vector2(100, 80));
}

TEST_F(GraphEditorInputTest, WithGridSnapADraggedNodeLandsOnTheGrid)
{
    MakeThreeNodes();
    editor->visuals->SnapToGrid = true;
    DragFromTo({150, 150}, {163, 177});
    // The drag by (13, 27) leads to (113, 127), and the nearest multiples of 20 are 120 and 120.
    EXPECT_EQ(PositionOf(0), Vector2(120, 120));
}

TEST_F(GraphEditorInputTest, SelectAllAndDeleteCommandsActInTheNextPassesAndDeletingWaitsForTheUpdate)
{
    MakeThreeNodes();
    gui.PostCommand("SelectAll");
    Frame();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(StateName(), "SelectedNodeState");

    gui.PostCommand("Delete");
    // Step runs the GUI passes without the editor's update, which Frame would add. That makes the
    // moment between the request and the deletion visible.
    Step();
    EXPECT_TRUE(editor->deleted.empty()) << "not inside the GUI pass";
    editor->Update();
    ASSERT_EQ(editor->deleted.size(), 1u);
    // The test editor only records the ids and keeps its nodes, so the request can be checked as
    // it was made.
    EXPECT_EQ(editor->deleted[0], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(StateName(), "IdleState");
}

TEST_F(GraphEditorInputTest, CommandsAreValidatedByTheState)
{
    MakeThreeNodes();
    EXPECT_TRUE(editor->OnValidateCommand("SelectAll"));
    EXPECT_FALSE(editor->OnValidateCommand("Delete"));
    ClickAt({150, 150});
    // Thirty frames are about 0.5 s, so the second click comes too late to open the edit state.
    Frame(30);
    ClickAt({150, 150});
    ASSERT_EQ(StateName(), "SelectedNodeState");
    EXPECT_TRUE(editor->OnValidateCommand("FrameSelected"));
    EXPECT_FALSE(editor->OnValidateCommand("Copy"));
}

TEST_F(GraphEditorInputTest, FramingTheSelectionAnimatesAndReturnsToTheSelectedState)
{
    MakeThreeNodes();
    ClickAt({150, 150});
    gui.PostCommand("FrameSelected");
    // These frames handle the command and start the animation. The 30 frames after the check,
    // about 0.5 s, let it finish.
    Frame(2);
    ASSERT_EQ(StateName(), "AnimatePanState");
    Frame(30);
    EXPECT_EQ(StateName(), "SelectedNodeState");
    EXPECT_FLOAT_EQ(editor->Zoom(), 1.0f) << "a small selection keeps the zoom";
    // The centre of node 0 is (100 + 150, 100 + 110). It ends up at x = 420, the middle of the
    // area left of the 160 px command strip.
    const Vector2 centre = editor->GraphToScreenPoint({250, 210});
    EXPECT_NEAR(centre.x, (Screen.width - 160) * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, Screen.height * 0.5f, 1e-3f);
}

TEST_F(GraphEditorInputTest, FramingASelectionWiderThanTheViewZoomsOutToFitAndEightPercentMore)
{
    MakeEditor({{0, 0}, {3000, 0}, {50, 50}}, {{}, {}, {}});
    editor->view.Zoom = 1.0f;
    editor->SelectionManager->AddToSelection(0);
    editor->SelectionManager->AddToSelection(1);
    auto pan = std::make_shared<Tarn::Plotweaver::Graph::States::AnimatePanState>(
        *editor, editor->GetBounds(Selected()), nullptr);
    // The two nodes span 0 to 3300, and 840 px remain beside the strip: 840 / 3300 * 0.92 is about
    // 0.234. The target is fixed on construction, so no frame is needed.
    EXPECT_FLOAT_EQ(pan->targetZoom, 840.0f / 3300.0f * 0.92f);
}

TEST_F(GraphEditorInputTest, AConnectionLabelClickCountsOnlyWhenQuickAndOnTheSameLabel)
{
    MakeEditor({{100, 100}, {500, 100}, {100, 450}, {500, 450}}, {{1}, {}, {3}, {}});
    Frame();
    // The label sits halfway along the connection, so the midpoint of exit and entry is the place
    // to click.
    const Vector2 first = (editor->GetNodeExit(0, 0) + editor->GetNodeEnter(1)) * 0.5f;
    const Vector2 second = (editor->GetNodeExit(2, 0) + editor->GetNodeEnter(3)) * 0.5f;

    Press(first);
    // Fifteen frames hold the button down for about 0.25 s.
    Frame(15);
    Release(first);
    EXPECT_NE(StateName(), "ConnectionEditState") << "0.25 s is too slow";

    Press(first);
    Release(second);
    EXPECT_NE(StateName(), "ConnectionEditState") << "pressed on one label, released on another";

    ClickAt(second);
    ASSERT_EQ(StateName(), "ConnectionEditState");
    // A cast to a reference throws on the wrong type, so the state name is asserted first. The
    // values are read before the Delete command below replaces the state.
    const auto& edit = dynamic_cast<const Tarn::Plotweaver::Graph::States::ConnectionEditState&>(*editor->state);
    EXPECT_EQ(edit.Node, 2);
    EXPECT_EQ(edit.OutputIndex, 0);

    gui.PostCommand("Delete");
    Frame(2);
    EXPECT_EQ(editor->deletedConnections, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(StateName(), "IdleState");
}

} // namespace
} // namespace Testing
