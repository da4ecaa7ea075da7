// The GUI drawn by its back end without a display (EGL on Mesa's surfaceless platform): a toolkit
// window, the pool debug window, the story editor and the runtime viewer compared with reference
// images (support/ReferenceImage.h), the font's measure while the back end lives, and clip
// rectangles that cut what is drawn.

#include "support/GuiFixture.h"
#include "support/ReferenceImage.h"

#include "backends/gl/HeadlessContext.h"
#include "backends/gui/GuiHost.h"
#include "editor/GraphVisualConfig.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/Plotweaver.h"
#include "editor/story/ProjectDataController.h"
#include "editor/story/RuntimePlotweaver.h"
#include "editor/story/StoryEditorTypes.h"
#include "gui/GUIWindow.h"
#include "gui/GuiToolkitTypes.h"
#include "gui/HierarchyView.h"
#include "gui/ImmediateGuiUtils.h"
#include "pooling/PoolDebugWindow.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolingTypes.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/VignettePlayer.h"

#include "platform/PlatformTypes.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/world/Scene.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

namespace
{
using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::Gl::RgbaImage;
using namespace Tarn::Core::ImmediateGui;

const std::filesystem::path GuiReferences = std::filesystem::path(CORVALE_TEST_DATA) / "../backends/gui/reference";

// The colour of one pixel without its alpha. Rows run top down and pixels take four bytes: in a
// 480 pixel wide image, (2, 2) starts at byte (2 * 480 + 2) * 4 = 3848. The coordinates are not
// checked against the image.
std::array<int, 3> RgbAt(const RgbaImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

// Adds a real renderer and GUI back end to the GUI fixture. A test puts its drawing code in
// `onGui` or makes windows, calls Frame to run it, and compares the screen that comes back.
class GuiDrawingTest : public Testing::GuiFixture
{
protected:
    static constexpr int Width = 480, Height = 270;

    void SetUp() override
    {
        std::string error;
        // The context comes first because the renderer made in UseScreen needs a GL context to
        // work in.
        context_ = Engine::Gl::HeadlessContext::Create(error);
        ASSERT_NE(context_, nullptr) << error;
        Engine::RegisterPlatformTypes();
        RegisterGuiToolkitTypes();
        Tarn::Pooling::RegisterPoolingTypes();
        UseScreen(Width, Height);
    }
    // Replaces the renderer and the back end with ones for a screen of this size. SetUp calls it
    // for the default size, and a test may call it again before it draws.
    void UseScreen(int width, int height)
    {
        // The old host was built on the old renderer, so it has to go before that renderer is
        // replaced.
        host_.reset();
        world.GetHeadset().SetScreenSize(width, height);
        renderer_ = std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{}, width, height);
        host_ = std::make_unique<Engine::GuiBackend::GuiHost>(world, *renderer_);
    }
    // The pool window's visibility is static and outlives the fixture, so a window left open would
    // show up in the next test. Toggle flips the state, hence the check first: calling it on a
    // closed window would open it.
    void TearDown() override
    {
        if (Tarn::Pooling::PoolDebugWindow::IsVisible())
            Tarn::Pooling::PoolDebugWindow::Toggle();
    }

    /// Runs `frames` frames and returns the screen of the last: the GUI over a black screen.
    RgbaImage Frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Each frame is begun before the step that draws into it; only the last one is read
            // back.
            renderer_->BeginFrame();
            Step();
        }
        return renderer_->ReadScreen();
    }

    // Members are destroyed in reverse order, so the host goes before the renderer it uses, and
    // the renderer before its context.
    std::unique_ptr<Engine::Gl::HeadlessContext> context_;
    std::unique_ptr<Engine::Gl::GlRenderer> renderer_;
    std::unique_ptr<Engine::GuiBackend::GuiHost> host_;
};

TEST_F(GuiDrawingTest, AToolkitWindowLooksLikeItsReference)
{
    // A window of controls laid out by the GUI, a box with a border, a tree with connector lines,
    // and a second window partly behind it.
    auto& window = Create("Tools").AddComponent<GUIWindow>();
    auto& behind = Create("Behind").AddComponent<GUIWindow>();
    HierarchyView tree("Scene");
    auto parent = std::make_shared<HierarchyView::Node>("Pools");
    parent->AddChild(std::make_shared<HierarchyView::Node>("Spark"));
    parent->AddChild(std::make_shared<HierarchyView::Node>("Orb"));
    // An expanded parent shows its children, which brings the rows and connector lines of both
    // into the picture.
    parent->Expanded = true;
    tree.AddNode(parent);
    // The controls keep no values of their own: each pass hands in the current value and stores
    // the one returned. These locals are captured by reference and so must outlive the frames
    // below.
    bool toggle = true;
    float slider = 0.3f;
    std::string text = "Typed text";
    behind.Init(
        "Behind", Rect(4, 150, 200, 110), [](bool, Rect) { Engine::GuiLayout::Label("Hidden in part"); }, nullptr,
        nullptr);
    window.Init(
        "Tools", Rect(150, 8, 320, 254),
        [&](bool, Rect area)
        {
            Engine::GuiLayout::Label("A label, then controls:");
            Engine::GuiLayout::BeginHorizontal();
            Engine::GuiLayout::Button("Spawn");
            toggle = Engine::GuiLayout::Toggle(toggle, "Live");
            Engine::GuiLayout::EndHorizontal();
            slider = Engine::GuiLayout::HorizontalSlider(slider, 0, 1);
            Engine::GuiLayout::EditTextField(text);
            ImmediateGuiUtils::DrawBox(Rect(area.x + 200, area.y + 110, 100, 40), "Boxed", Color(1, 1, 1, 1),
                                       Color(0.8f, 0.2f, 0.2f, 1), ImmediateGuiUtils::CenteredBlackTextStyle());
            tree.Draw(Rect(0, area.y + 100, 200, 100), true);
        },
        nullptr, [] {});
    // The windows open on the frame after they are made; "Tools" comes to the front when clicked.
    Frame();
    // The point (300, 200) lies in "Tools", which spans x 150 to 470, and to the right of
    // "Behind", which ends at x 204, so the click can only reach "Tools".
    gui.PostMouseDown({300, 200});
    gui.PostMouseUp({300, 200});
    const RgbaImage image = Frame(2);
    // Up to 400 of the 129600 pixels may differ, about 0.3 %.
    Testing::ExpectLooksLike(image, GuiReferences / "toolkit-window.png", 400);
    EXPECT_EQ(RgbAt(image, 2, 2), (std::array<int, 3>{0, 0, 0})) << "nothing drawn outside the windows";
    // The middle of the box: the window's corner, 8 and 20 for the area inside the window, the
    // box's offset of 200 and 110, then half its size of 100 x 40. That gives (408, 158).
    const auto [red, green, blue] = RgbAt(image, 150 + 8 + 200 + 50, 8 + 20 + 110 + 20);
    EXPECT_GT(red, 240) << "the box is filled white";
    EXPECT_GT(green, 240);
}

TEST_F(GuiDrawingTest, ThePoolWindowShowsTheProjectsPoolsLive)
{
    const auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "gui-pools");
    ASSERT_NE(project, nullptr);
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);
    Tarn::Pooling::PoolManager* manager = nullptr;
    // Only root objects are searched, not their children. Were there several managers, the last
    // one found would be used.
    for (const auto& scene : world.Scenes())
        for (Engine::SceneObject* root : scene->GetRootObjects())
            if (auto* found = root->GetComponent<Tarn::Pooling::PoolManager>())
                manager = found;
    ASSERT_NE(manager, nullptr);
    Tarn::Pooling::PoolDebugWindow::Toggle();
    Tarn::Pooling::PoolDebugWindow::SetPoolManager(manager);
    // One frame is drawn before the spawn, so the counts checked afterwards must come from the
    // window reading the pools again.
    Frame();
    manager->Spawn(manager->GetPoolTemplates().front(), Engine::Vector3(), Engine::Quaternion::Identity());
    const RgbaImage image = Frame();
    // The first template is Spark's, so the spawn counts as 1 there while Orb stays at 0.
    ASSERT_NE(gui.DrawList().FindText("\nSpark - Pooled: 2, Spawned: 1\nOrb - Pooled: 1, Spawned: 0"), nullptr);
    Testing::ExpectLooksLike(image, GuiReferences / "pool-window.png", 300);
}

TEST_F(GuiDrawingTest, LayoutsMeasureWithTheFontWhileTheBackEndDrawsAndHeadlessAfter)
{
    const Engine::TextMetrics& metrics = Engine::TextMetrics::Current();
    EXPECT_NE(dynamic_cast<const Engine::GuiBackend::FontMetrics*>(&metrics), nullptr);
    EXPECT_LT(metrics.LineWidth("iiii", 0), metrics.LineWidth("MMMM", 0)) << "proportional";
    EXPECT_EQ(metrics.LineHeight(0), 16) << "DejaVu Sans at 13 px per em, in whole pixels";
    Rect label;
    onGui = [&]
    {
        // Without ExpandWidth(false) the layout could stretch the rectangle to the width
        // available, and its width would say nothing about the text.
        label = Engine::GuiLayout::GetRect("Measured", Engine::GuiSkin::Default().label,
                                           {Engine::GuiLayout::ExpandWidth(false)});
    };
    // Layout needs only a step of the world; nothing is read from the screen here, so no frame is
    // begun.
    Step();
    EXPECT_FLOAT_EQ(label.width, metrics.LineWidth("Measured", 0) + 4) << "the text and the label's padding";

    host_.reset();
    // The measure changes when the host goes, so Current() is asked again instead of using
    // `metrics` from above. Four characters at 7 px make 28.
    EXPECT_EQ(Engine::TextMetrics::Current().LineWidth("iiii", 0), 28) << "7 px per character again";
    Step();
    // "Measured" has eight characters: 56 px, written as twice 28, plus the label's 4 px of
    // padding.
    EXPECT_EQ(label.width, 28 + 28 + 4);
}

TEST_F(GuiDrawingTest, WithoutItsFontTheGuiKeepsTheFixedMeasureAndSaysSoOnceWhenItDrawsText)
{
    host_.reset();
    // The host is already gone, so the renderer can be replaced by one whose font path leads
    // nowhere. The new host then has to start without a font.
    renderer_ =
        std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{{}, "/no/such/font.ttf"}, Width, Height);
    host_ = std::make_unique<Engine::GuiBackend::GuiHost>(world, *renderer_);
    EXPECT_EQ(Engine::TextMetrics::Current().LineWidth("iiii", 0), 28);
    Frame();
    EXPECT_TRUE(log.Errors().empty()) << "nothing to say before a text is drawn";
    onGui = [] { Engine::Gui::Label(Rect(10, 10, 100, 20), "Unseen"); };
    Frame(3);
    // Three frames drew the label, yet the whole list must equal this one message: a repeat or any
    // other error fails the test.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"cannot read the font /no/such/font.ttf; texts are not drawn"});
}

TEST_F(GuiDrawingTest, ClipRectanglesCutBoxesTextAndLines)
{
    onGui = [&]
    {
        // A group both clips and moves the origin. The box at (-100, -100) starts at the screen's
        // corner and reaches far past the group on every side, and the line runs from (50, 110) to
        // (400, 110). Only x 100 to 149 and y 100 to 119 may show either of them.
        Engine::Gui::BeginGroup(Rect(100, 100, 50, 20));
        Engine::Gui::Box(Rect(-100, -100, 400, 400), "");
        Engine::Gui::DrawLine({-50, 10}, {300, 10}, Color(1, 0, 0, 1));
        Engine::Gui::EndGroup();
        Engine::Gui::Label(Rect(300, 100, 40, 20), "A label far wider than its box",
                           ImmediateGuiUtils::LeftAlignedWrappedLabel());
    };
    const RgbaImage image = Frame();
    // These four points lie one pixel beyond the left, right, top and bottom edges of the group.
    // The first two are on the line's row, so they also show that the line is cut.
    EXPECT_EQ(RgbAt(image, 99, 110), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(RgbAt(image, 150, 110), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(RgbAt(image, 120, 99), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(RgbAt(image, 120, 120), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(RgbAt(image, 120, 110), (std::array<int, 3>{255, 0, 0})) << "the line inside the group";
    EXPECT_NE(RgbAt(image, 120, 105), (std::array<int, 3>{0, 0, 0})) << "the box inside the group";
    // Counts the pixels that are not black outside both the group and the label's rectangle, over
    // the whole screen, so text spilling sideways or wrapped below the label would be found too.
    int inkOutside = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if ((x < 300 || x >= 340 || y < 100 || y >= 120) && (x < 100 || x >= 150 || y < 100 || y >= 120))
                inkOutside += RgbAt(image, x, y) != std::array<int, 3>{0, 0, 0};
    EXPECT_EQ(inkOutside, 0) << "the clipped label stays in its rectangle";
}

TEST_F(GuiDrawingTest, TexturesAndBordersKeepTheirCornersWhereTheyBelong)
{
    // 2 x 2, point filtered, row 0 at the bottom: red and green below, blue and white above.
    Engine::Texture2D quarters(2, 2);
    // Point filtering keeps each texel a flat block of colour; blending between texels would spoil
    // the exact comparisons below.
    quarters.SetFilterMode(Engine::FilterMode::Point);
    quarters.SetPixel(0, 0, Color(1, 0, 0, 1));
    quarters.SetPixel(1, 0, Color(0, 1, 0, 1));
    quarters.SetPixel(0, 1, Color(0, 0, 1, 1));
    quarters.SetPixel(1, 1, Color(1, 1, 1, 1));
    quarters.Apply();
    Engine::GuiStyle framed;
    framed.normal.background = &quarters;
    // One texel on each side uses up the whole 2 x 2 texture, so each corner of the box shows
    // exactly one of the four colours.
    framed.border = Engine::RectOffset(1, 1, 1, 1);
    onGui = [&]
    {
        Engine::Gui::DrawTexture(Rect(10, 10, 40, 40), &quarters);
        // The border keeps one texel each side, unstretched: 1 px edges around a 58 x 38 middle.
        Engine::Gui::Box(Rect(100, 10, 60, 40), "", framed);
    };
    const RgbaImage image = Frame();
    // Stretched to 40 x 40, each texel covers 20 x 20 pixels: 15 falls in the first half, 10 to
    // 29, and 45 in the second, 30 to 49. Screen rows count downwards and texture rows upwards, so
    // texture row 1 appears on top.
    EXPECT_EQ(RgbAt(image, 15, 15), (std::array<int, 3>{0, 0, 255})) << "the top row on top";
    EXPECT_EQ(RgbAt(image, 45, 15), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(RgbAt(image, 15, 45), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(RgbAt(image, 45, 45), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(RgbAt(image, 100, 10), (std::array<int, 3>{0, 0, 255})) << "the top left corner";
    // The last pixel inside the box: 100 + 60 - 1 = 159 across and 10 + 40 - 1 = 49 down.
    EXPECT_EQ(RgbAt(image, 159, 49), (std::array<int, 3>{0, 255, 0})) << "the bottom right corner";
    EXPECT_EQ(RgbAt(image, 100, 49), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(RgbAt(image, 159, 10), (std::array<int, 3>{255, 255, 255}));
}

// The story editor on a small graph of a project (a copy: laying it out writes its view data), with
// a node selected; and the viewer over a story that waits on a jump node, its path lit. Both lay
// their panels out for large screens: they are drawn on larger ones.
class StoryDrawingTest : public GuiDrawingTest
{
protected:
    void SetUp() override
    {
        GuiDrawingTest::SetUp();
        Tarn::Plotweaver::PlotweaverCore::RegisterStoryEditorTypes();
        // The visual configuration is a shared instance, so it is reset to keep one test's
        // settings out of the next.
        Tarn::Plotweaver::Graph::Config::GraphVisualConfig::ResetInstance();
    }

    /// Zooms and pans so that every node shows in `area`, the left of the screen beside the
    /// editor's command strip, the entry box included.
    static void FitNodes(Tarn::Plotweaver::PlotweaverCore::Plotweaver& editor, Rect area)
    {
        // The rectangles the last pass drew the nodes in, back in graph units.
        Vector2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
        // Undoes the drawing transform, screen = graph * zoom + scroll, and grows the bounds to
        // take in the result. With zoom 0.5 and scroll (100, 40), a node drawn at (200, 90) and
        // 100 x 40 in size spans (200, 100) to (400, 180) in graph units.
        const auto include = [&](const Rect& drawn)
        {
            const Vector2 from = (Vector2(drawn.x, drawn.y) - editor.Scroll()) / editor.Zoom();
            const Vector2 to = from + Vector2(drawn.width, drawn.height) / editor.Zoom();
            low = Vector2(std::min(low.x, from.x), std::min(low.y, from.y));
            high = Vector2(std::max(high.x, to.x), std::max(high.y, to.y));
        };
        // These rectangles are filled in by drawing, so at least one frame must have run before
        // FitNodes is called.
        include(editor.HeadView().renderRect);
        for (const auto& view : editor.ViewStates())
            include(view->renderRect);
        // The smaller ratio makes both directions fit: nodes spanning 1180 x 400 in an area of 590
        // x 380 give 0.5 across and 0.95 down, so 0.5 is used.
        const float zoom = std::min(area.width / (high.x - low.x), area.height / (high.y - low.y));
        editor.SetZoom(zoom);
        // Puts the top left of the bounds on the area's corner. The zoom is read back from the
        // editor so that the scroll matches the value it really holds.
        editor.SetScroll(Vector2(area.x, area.y) - low * editor.Zoom());
    }
};

TEST_F(StoryDrawingTest, TheStoryEditorLooksLikeItsReference)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "corvale-editor-drawing";
    // A run that stopped early may have left its copy here, and the copy below fails on files that
    // already exist.
    std::filesystem::remove_all(root);
    std::filesystem::copy(std::filesystem::path(CORVALE_TEST_DATA) / "story-basic", root,
                          std::filesystem::copy_options::recursive);
    UseScreen(800, 450);
    {
        // The inner scope ends the project, controller and editor before their folder is deleted.
        auto project = Engine::Project::Open(root);
        ASSERT_NE(project, nullptr);
        Tarn::Plotweaver::PlotweaverCore::ProjectDataController controller(project->Assets(),
                                                                           "Assets/Resources/Story/Main.asset");
        Tarn::Plotweaver::PlotweaverCore::Plotweaver editor(controller.Graph(), controller);
        editor.Validate(false);
        onGui = [&] { editor.Draw(Rect(0, 0, 800, 450)); };
        // These frames give the nodes their rectangles for FitNodes; the two after it show the new
        // zoom, scroll and selection.
        Frame(2);
        FitNodes(editor, Rect(8, 40, 590, 380));
        editor.SelectionManager->AddToSelection(1);
        const RgbaImage image = Frame(2);
        // The callback refers to `editor`, which ends with this scope, so no later frame may call
        // it.
        onGui = nullptr;
        Testing::ExpectLooksLike(image, GuiReferences / "story-editor.png", 400);
    }
    std::filesystem::remove_all(root);
}

TEST_F(StoryDrawingTest, TheViewerOverARunningStoryLooksLikeItsReference)
{
    using namespace Tarn::Plotweaver;
    VignetteData::VignetteGraph graph;
    Nodes::LogNode start, one, two;
    Nodes::JumpNode hold;
    start.SetName("Start");
    start.NodeID = 1;
    hold.SetName("Hold");
    hold.NodeID = 2;
    one.SetName("One");
    one.NodeID = 3;
    two.SetName("Two");
    two.NodeID = 4;
    // The story is Start, then Hold, which branches to One and Two. The graph refers to nodes that
    // are locals of this test, so they must live as long as the player and viewer use it.
    start.Children = {Engine::Ref<VignetteData::VignetteNode>(&hold)};
    hold.Children = {Engine::Ref<VignetteData::VignetteNode>(&one), Engine::Ref<VignetteData::VignetteNode>(&two)};
    graph.Entry = Engine::Ref<VignetteData::VignetteNode>(&start);
    graph.VignettePath = "Assets/Resources/Story/Running.asset";
    // Called once the entry and all links are set, since it gathers the nodes by following them.
    graph.CollectConnectedNodes();
    Runtime::VignettePlayer player;
    player.StartVignette(graph);
    // Start has been passed and the story stands on Hold, node 2; One and Two are not reached. The
    // reference image depends on this state.
    ASSERT_EQ(graph.CurrentNode, 2) << "the story waits on the jump";

    UseScreen(960, 540);
    Runtime::RuntimePlotweaverDataController controller;
    Runtime::RuntimePlotweaver viewer(graph, controller);
    onGui = [&] { viewer.Draw(Rect(0, 0, 960, 540)); };
    Frame(2);
    // The nodes go into x 60 to 820 and y 70 to 470 of the 960 x 540 screen, which leaves a margin
    // around them.
    FitNodes(viewer, Rect(60, 70, 760, 400));
    const RgbaImage image = Frame(2);
    // Cleared while `viewer` and `controller` still exist, because the callback holds a reference
    // to the viewer.
    onGui = nullptr;
    Testing::ExpectLooksLike(image, GuiReferences / "story-viewer.png", 400);
}

} // namespace
