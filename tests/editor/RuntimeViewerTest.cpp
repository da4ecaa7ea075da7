// The in-application viewer on a playing story: read-only by default, its rims, tap selection,
// skipping through the player's own transition, hardwiring from its panel and pinch zoom.

#include "support/GuiFixture.h"

#include "editor/GraphEditorState.h"
#include "editor/GraphVisualConfig.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/RuntimePlotweaver.h"
#include "editor/story/StoryEditorTypes.h"
#include "platform/gui/TouchInput.h"
#include "platform/world/Headset.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/VignettePlayer.h"

namespace Testing
{
namespace
{

using Tarn::Plotweaver::Nodes::JumpNode;
using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::Runtime::RuntimePlotweaver;
using Tarn::Plotweaver::Runtime::RuntimePlotweaverDataController;
using Tarn::Plotweaver::VignetteData::VignetteGraph;

// Fixture with a four-node graph, a data controller and a viewer that a test creates when it is
// ready. Input posted to gui takes effect when Frame runs Step, which draws the viewer through the
// onGui hook, and then Update. The viewer is declared last, so it is destroyed before the
// controller, the nodes and the graph it was built on.
class RuntimeViewerTest : public GuiFixture
{
protected:
    static constexpr Engine::Rect ViewerScreen{0.0f, 0.0f, 1920.0f, 1080.0f};

    RuntimeViewerTest()
    {
        Tarn::Plotweaver::PlotweaverCore::RegisterStoryEditorTypes();
        Tarn::Plotweaver::Graph::Config::GraphVisualConfig::ResetInstance();
        // Start -> Hold, a jump with two ways on, where the story stays -> One or Two.
        start.SetName("Start");
        // NodeIDs count from 1, while view states and selections are indexed from 0: Two has
        // NodeID 4 but sits at index 3. The tests use both numberings.
        start.NodeID = 1;
        start.Message = "start";
        hold.SetName("Hold");
        hold.NodeID = 2;
        one.SetName("One");
        one.NodeID = 3;
        one.Message = "went one";
        two.SetName("Two");
        two.NodeID = 4;
        two.Message = "went two";
        start.Children = {Engine::Ref<Tarn::Plotweaver::VignetteData::VignetteNode>(&hold)};
        // The order of the children fixes the output numbers: One is output 0 and Two is output 1.
        hold.Children = {Engine::Ref<Tarn::Plotweaver::VignetteData::VignetteNode>(&one),
                         Engine::Ref<Tarn::Plotweaver::VignetteData::VignetteNode>(&two)};
        graph.Entry = Engine::Ref<Tarn::Plotweaver::VignetteData::VignetteNode>(&start);
        graph.VignettePath = "Assets/Resources/Story/Running.asset";
        // Has to follow the links and the Entry set above. The tests rely on the resulting order
        // Start, Hold, One, Two at indices 0 to 3.
        graph.CollectConnectedNodes();
        onGui = [this]
        {
            if (viewer)
                viewer->Draw(ViewerScreen);
        };
    }

    // Separate from the constructor so that a test can start the story first. The frame it runs
    // lays the nodes out, which Centre and Tap depend on.
    void MakeViewer()
    {
        viewer = std::make_unique<RuntimePlotweaver>(graph, controller);
        Frame();
    }
    void Frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Step();
            if (viewer)
                viewer->Update();
        }
    }
    // Press and release are both posted before the one frame, so the tap has been handled when
    // this returns.
    void Tap(Engine::Vector2 at)
    {
        gui.PostMouseDown(at);
        gui.PostMouseUp(at);
        Frame();
    }
    // Searches what was last drawn, so the label must already be on screen. A failed ASSERT leaves
    // this helper but not the calling test.
    void TapText(std::string_view text)
    {
        const Engine::DrawCommand* found = Drawn().FindText(text);
        ASSERT_NE(found, nullptr) << text;
        Tap(found->rect.center());
    }
    Engine::Vector2 Centre(int index) { return viewer->GetViewState(index)->renderRect.center(); }

    VignetteGraph graph;
    LogNode start;
    JumpNode hold;
    LogNode one;
    LogNode two;
    RuntimePlotweaverDataController controller;
    std::unique_ptr<RuntimePlotweaver> viewer;
};

TEST_F(RuntimeViewerTest, WithoutPackagedViewDataEveryNodeIsReportedAndTheGraphIsLaidOut)
{
    MakeViewer();
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(log.Errors()[0],
              "[Tarn.Plotweaver.PlotweaverCore.Plotweaver]: No view state found for node Start (ID:1). "
              "Generating one now. This may happen due to a Hostkit Redo bug.");
    EXPECT_TRUE(viewer->ReadOnly);
    EXPECT_NE(viewer->GetViewState(1)->Position, viewer->GetViewState(0)->Position) << "laid out on the first draw";
}

TEST_F(RuntimeViewerTest, ATapSelectsTheNodeAloneAndSkipToNodeMovesTheStoryThroughItsPlayer)
{
    Tarn::Plotweaver::Runtime::VignettePlayer player;
    // The story runs through Start and waits at Hold. CurrentNode holds a NodeID, so 2 means Hold
    // and not index 2.
    player.StartVignette(graph);
    ASSERT_EQ(graph.CurrentNode, 2);
    MakeViewer();
    // Drops the "start" message and the view-state errors, so that the check after the skip sees
    // just what the skip logged.
    log.Clear();

    Tap(Centre(3));
    EXPECT_EQ(viewer->SelectionManager->AllSelected, std::vector<int>{3});
    const Engine::Vector2 before = viewer->GetViewState(3)->Position;
    gui.PostMouseDown(Centre(3));
    gui.PostMouseMove(Centre(3) + Engine::Vector2(80, 0));
    gui.PostMouseUp(Centre(3) + Engine::Vector2(80, 0));
    Frame();
    EXPECT_EQ(viewer->GetViewState(3)->Position, before) << "read-only: a running node is not moved";

    Tap(Centre(3));
    TapText("Skip To Node");
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"went two"});
    EXPECT_EQ(graph.CurrentNode, -1) << "the story went on from Two and ended";
    // Hold (2) leads straight to Two (4); One (3) is not visited on the way.
    EXPECT_EQ(graph.VisitedNodes, (std::vector<int>{1, 2, 4}));
}

TEST_F(RuntimeViewerTest, HardwirePathAndClearHardwireFromThePanel)
{
    MakeViewer();
    // Index 2 is One, reached by output 0 of Start and then output 0 of Hold, hence the two zeros
    // below.
    Tap(Centre(2));
    TapText("Hardwire Path");
    EXPECT_EQ(start.overrideOutput, 0);
    EXPECT_EQ(hold.overrideOutput, 0);
    TapText("Clear Hardwire");
    EXPECT_EQ(hold.overrideOutput, -1);

    TapText("Toggle Hardwire");
    EXPECT_EQ(start.overrideOutput, -1) << "no connection is picked yet";
    // Start's output is labelled "0" half way along its connection to Hold.
    const auto& pin = viewer->GetViewState(0)->nodeView->Outputs.at(0).Position;
    // The pin's position is relative to its node, so the node's corner is added; the far end is
    // the middle of Hold's left edge. With Start at (100, 100), a pin centre of (200, 30) and that
    // edge point at (400, 130), the tap lands at (350, 130).
    const Engine::Rect& startRect = viewer->GetViewState(0)->renderRect;
    const Engine::Rect& holdRect = viewer->GetViewState(1)->renderRect;
    Tap((Engine::Vector2(startRect.x, startRect.y) + pin.center() + Engine::Vector2(holdRect.x, holdRect.center().y)) *
        0.5f);
    ASSERT_EQ(viewer->state->ClassName(), "VignetteConnectionEditState");
    TapText("Toggle Hardwire");
    EXPECT_EQ(start.overrideOutput, 0);
    TapText("Toggle Hardwire");
    EXPECT_EQ(start.overrideOutput, -1);
}

TEST_F(RuntimeViewerTest, APinchZoomsAboutTheMidpointBetweenTheFingersInGuiCoordinates)
{
    MakeViewer();
    Engine::TouchScreen& touches = Engine::TouchScreen::Of(world);
    // Touches count y from the bottom of the 1080-pixel screen: the midpoint is at GUI (600, 780).
    touches.Press(0, {550, 300});
    touches.Press(1, {650, 300});
    // Gives the viewer a frame with both fingers down, 100 pixels apart, as the base for the next
    // movement.
    Frame();
    const float zoom = viewer->Zoom();
    const Engine::Vector2 pivot(600, 780);
    const Engine::Vector2 under = viewer->ScreenToGraphPoint(pivot);
    // Each finger moves out by 5 pixels, so the distance grows from 100 to 110 while the midpoint
    // stays at x 600. The graph point under it must therefore stay put as the zoom changes.
    touches.Move(0, {545, 300});
    touches.Move(1, {655, 300});
    Frame();
    EXPECT_NEAR(viewer->Zoom(), zoom + 0.01f, 1e-5f) << "spreading the fingers by 10 pixels zooms in";
    const Engine::Vector2 after = viewer->ScreenToGraphPoint(pivot);
    EXPECT_NEAR(after.x, under.x, 0.01f);
    EXPECT_NEAR(after.y, under.y, 0.01f);
}

} // namespace
} // namespace Testing
