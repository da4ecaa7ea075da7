/*
 * Feeds timed presses, clicks, drags and typed text to the immediate-mode GUI helpers and checks
 * their results, their state and the draw commands they leave. In the GUI tests a window component
 * or the onGui callback draws on each pass; Step or simulated input runs the passes, and Drawn()
 * then gives the commands of the last one. The click monitor needs only the world's unscaled
 * clock, and the built-in texture needs no fixture at all. Widget values live in the tests' own
 * variables, which the callbacks capture by reference, so those variables must outlive the passes.
 */
#include "support/GuiFixture.h"

#include "gui/BuiltInTexture2D.h"
#include "gui/ClickMonitor.h"
#include "gui/GUIWindow.h"
#include "gui/GuiToolkitTypes.h"
#include "gui/HierarchyView.h"
#include "gui/ImmediateGuiUtils.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"

#include <string>
#include <vector>

using namespace Engine;
using namespace Tarn::Core::ImmediateGui;
using Strings = std::vector<std::string>;

namespace
{

// ---------------------------------------------------------------------------------------------
// ClickMonitor

class ClickMonitorTest : public Testing::SceneFixture
{
protected:
    // Advances real time to `at` seconds, then presses or releases at x.
    void At(double at)
    {
        // Test times are absolute: the step is the difference to the clock, and a time already
        // reached leaves the clock where it is.
        const double now = world.Clock().unscaledTime;
        if (at > now)
            world.Step(at - now);
    }
    // Presses at (10, 10), releases `travel` to the right of it and returns the monitor's verdict:
    // 0 for no click, 1 for a single, 2 for a double. Times must rise from call to call, because
    // the clock cannot go back.
    int Tap(ClickMonitor& monitor, double down, double up, float travel = 0)
    {
        At(down);
        monitor.Down({10, 10});
        At(up);
        return monitor.Up({10 + travel, 10});
    }
};

TEST_F(ClickMonitorTest, ShortStillPressesAreSingleThenDoubleClicks)
{
    // An interval of 0.2 s and a travel limit of 1. The second release comes 0.15 s after the
    // first (1.25 - 1.1) and makes a double click, which uses up the pending one; the third, only
    // 0.1 s later, therefore counts as single again.
    ClickMonitor monitor(0.2f, 1.0f);
    EXPECT_EQ(Tap(monitor, 1.0, 1.1), 1);
    EXPECT_EQ(Tap(monitor, 1.15, 1.25), 2) << "released within 0.2 s of the first release";
    EXPECT_EQ(Tap(monitor, 1.3, 1.35), 1) << "the third starts again";
    EXPECT_EQ(Tap(monitor, 1.4, 1.45, 2.0f), 0) << "moved too far for a double click";
    EXPECT_EQ(Tap(monitor, 2.0, 2.5), 0) << "held longer than the interval";
    EXPECT_EQ(Tap(monitor, 3.0, 3.05, 1.5f), 0) << "moved too far";
}

TEST_F(ClickMonitorTest, APendingClickExpiresSoATapAfterAPauseIsASingleClick)
{
    ClickMonitor monitor(0.2f, 1.0f);
    EXPECT_EQ(Tap(monitor, 1.0, 1.1), 1);
    // This release is 2 s after the last, far beyond 0.2 s, so it starts a new count; the next one
    // follows by 0.1 s and completes a double click.
    EXPECT_EQ(Tap(monitor, 3.0, 3.1), 1);
    EXPECT_EQ(Tap(monitor, 3.15, 3.2), 2);
}

// ---------------------------------------------------------------------------------------------
// GUIWindow

class GUIWindowTest : public Testing::GuiFixture
{
protected:
    void SetUp() override
    {
        RegisterGuiToolkitTypes();
        window = &Create("Window").AddComponent<GUIWindow>();
        // The content callback stores every area it receives, so content.back() describes the
        // latest draw.
        window->Init(
            "Tools", Rect(100, 100, 400, 300),
            [this](bool expanded, Rect area) {
                content.push_back({expanded, area});
            },
            nullptr, nullptr);
        // Draws the window once, so the content callback has already run when a test body begins.
        Step();
    }
    // The header buttons, on the screen: collapse, full screen, close.
    Vector2 Button(int index) const
    {
        const Rect& r = window->drawRect;
        // Three buttons of 32 make the 96, set in by 4 from the right and top edges; each 16 leads
        // to a button's centre. For the rectangle (100, 100, 400, 300), index 0 gives (416, 120)
        // and index 2 gives (480, 120). The rectangle is read on each call, so the positions
        // follow a moved or resized window.
        return {r.x + r.width - 4 - 96 + 32 * static_cast<float>(index) + 16, r.y + 4 + 16};
    }
    struct Content
    {
        bool expanded;
        Rect area;
    };
    GUIWindow* window = nullptr;
    std::vector<Content> content;
};

TEST_F(GUIWindowTest, CollapsingFullScreenAndBackRestoreTheRectangle)
{
    EXPECT_EQ(window->windowID, GUIWindow::TitleHash("Tools"));
    ASSERT_FALSE(content.empty());
    EXPECT_TRUE(content.back().expanded);
    EXPECT_EQ(content.back().area, Rect(4, 38, 392, 258)) << "the window less 4 on the sides and bottom, 38 on top";

    Click(Button(0));
    EXPECT_TRUE(window->isCollapsed);
    EXPECT_EQ(window->drawRect, Rect(100, 100, 400, 50));
    EXPECT_FALSE(content.back().expanded);

    // Going full screen from the collapsed state also ends the collapse. Leaving it must bring
    // back the 300-high rectangle, not the 50-high strip that was showing.
    Click(Button(1));
    EXPECT_FALSE(window->isCollapsed);
    EXPECT_TRUE(window->isFullScreen);
    EXPECT_EQ(window->drawRect, Rect(0, 0, 1920, 1080));
    Click(Button(0)); // disabled in full screen
    EXPECT_FALSE(window->isCollapsed);

    Click(Button(1));
    EXPECT_FALSE(window->isFullScreen);
    EXPECT_EQ(window->drawRect, Rect(100, 100, 400, 300));
}

TEST_F(GUIWindowTest, TheHeaderStripDragsAndTheCloseButtonNeedsACallback)
{
    // The drag starts 10 below the window's top edge, left of the buttons. It moves by (100, 50),
    // which takes the corner from (100, 100) to (200, 150) and leaves the size alone.
    Drag({150, 110}, {250, 160});
    EXPECT_EQ(window->drawRect, Rect(200, 150, 400, 300));

    int closed = 0;
    // No callback is set yet, so this click must pass without effect; the same click counts once
    // there is one.
    Click(Button(2));
    EXPECT_EQ(closed, 0);
    window->OnClosePressed = [&] { ++closed; };
    Click(Button(2));
    EXPECT_EQ(closed, 1);
    const DrawCommand* caption = Drawn().FindText("x");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->color.a, 1.0f) << "enabled once there is a callback";
}

// ---------------------------------------------------------------------------------------------
// HierarchyView

class HierarchyViewTest : public Testing::GuiFixture
{
};

TEST_F(HierarchyViewTest, HeightsCountExpandedRowsAndChildCountCountsEveryDescendant)
{
    HierarchyView view;
    auto folder = std::make_shared<HierarchyView::Node>("Folder");
    for (int i = 0; i < 5; ++i)
    {
        auto child = std::make_shared<HierarchyView::Node>("Child " + std::to_string(i));
        child->AddChild(std::make_shared<HierarchyView::Node>("Grandchild"));
        folder->AddChild(child);
        folder->AddChild(child); // already there
    }
    view.AddNode(folder);
    EXPECT_TRUE(view.HasChildren());
    // One folder, five children and five grandchildren: 1 + 5 + 5. The repeated children add
    // nothing, and collapsed nodes count all the same.
    EXPECT_EQ(view.ChildCount(), 11);
    EXPECT_EQ(view.GetDrawHeight(), 40) << "the root and the collapsed folder";
    folder->Expanded = true;
    // The children are collapsed themselves, so their grandchildren add no height: 140 in all.
    EXPECT_EQ(view.GetDrawHeight(), 40 + 5 * 20);
    view.Clear();
    EXPECT_FALSE(view.HasChildren());
    // The root row stays even in an empty view.
    EXPECT_EQ(view.GetDrawHeight(), 20);
}

TEST_F(HierarchyViewTest, RowsToggleSelectAndDrawConnectorLines)
{
    HierarchyView view("Scene");
    std::vector<std::string> selected;
    auto parent = std::make_shared<HierarchyView::Node>("Parent");
    parent->AddChild(std::make_shared<HierarchyView::Node>(
        "Leaf", [&](HierarchyView::Node& node) { selected.push_back(node.DisplayName); }, std::any()));
    view.AddNode(parent);
    bool lines = true;
    // The flag is captured by reference, so changing it below takes effect on the next pass.
    onGui = [&] { view.Draw(Rect(0, 50, 400, 300), lines); };
    Step();
    // Rows: root at y 50, Parent at 70 (indent 60); its toggle is at (65, 71, 21, 18).
    ASSERT_NE(Drawn().FindText("Parent"), nullptr);
    EXPECT_EQ(Drawn().FindText("Leaf"), nullptr);
    // Inside the toggle, which spans x 65 to 86 and y 71 to 89; a click on the name would select
    // instead of expanding.
    Click({70, 80});
    EXPECT_TRUE(parent->Expanded);
    // The leaf's row: indent 90, y 90; its name starts at 90 + 5 + 21 + 5 = 121.
    Click({130, 100});
    EXPECT_EQ(selected, Strings{"Leaf"});

    // Lines: under the root (one child: Parent) and under Parent (one child: Leaf), each with a
    // horizontal line per child and a vertical one after the children.
    EXPECT_EQ(Drawn().OfKind(DrawKind::Line).size(), 4u);
    // The horizontal line comes first: 30 long, at the middle of Parent's row (70 + 10 = 80).
    const DrawCommand* toParent = Drawn().OfKind(DrawKind::Line)[0];
    EXPECT_EQ(toParent->from, Vector2(45.5f, 80));
    EXPECT_EQ(toParent->to, Vector2(75.5f, 80));
    lines = false;
    Step();
    EXPECT_TRUE(Drawn().OfKind(DrawKind::Line).empty());
}

// ---------------------------------------------------------------------------------------------
// ImmediateGuiUtils

class ImmediateGuiUtilsTest : public Testing::GuiFixture
{
protected:
    /// The track of the first horizontal slider drawn in the last pass.
    Rect SliderTrack() const
    {
        // Every widget background is a box, so the track is recognised by its skin texture.
        for (const DrawCommand* box : Drawn().OfKind(DrawKind::Box))
            if (box->texture == GuiSkin::Default().horizontalSlider.normal.background.Get())
                return box->rect;
        // This failure does not stop the test; the caller goes on with an empty rectangle.
        ADD_FAILURE() << "no slider drawn";
        return {};
    }
};

TEST_F(ImmediateGuiUtilsTest, LabeledSliderSnapsToItsIncrementTiesToEven)
{
    float value = 0.0f;
    onGui = [&]
    {
        GuiLayout::BeginArea(Rect(0, 0, 300, 200));
        // The result is passed back in on the next pass, which is how a click's new value lasts.
        value = ImmediateGuiUtils::LabeledSlider(value, 0.0f, 1.0f, 0.25f, "Volume");
        GuiLayout::EndArea();
    };
    Step();
    ASSERT_NE(Drawn().FindText("Volume:"), nullptr);
    ASSERT_NE(Drawn().FindText("0.0"), nullptr) << "a whole value shows with \".0\"";
    const Rect track = SliderTrack();
    // Turns a fraction of the range into a screen point, leaving out 5 at each end of the track:
    // on a track 200 wide, 0.5 lands at 5 + 0.5 * 190 = 100. The slider runs from 0 to 1, so the
    // fraction is also the unsnapped value.
    auto at = [&](float t) { return Vector2(track.x + 5 + t * (track.width - 10), track.y + 6); };
    struct Case
    {
        float position;
        float snapped;
    };
    // In increments of 0.25, 0.375 is 1.5 steps and goes to 2, 0.125 is 0.5 steps and goes to 0,
    // and 0.8 is 3.2 steps and goes to 3. Rounding halves up would turn the second into 0.25.
    for (const Case& c : {Case{0.375f, 0.5f}, Case{0.125f, 0.0f}, Case{0.8f, 0.75f}})
    {
        SCOPED_TRACE(c.position);
        Click(at(c.position));
        EXPECT_EQ(value, c.snapped);
    }
}

TEST_F(ImmediateGuiUtilsTest, LabeledSliderTakesTypedTextAndKeepsTheValueOnBadText)
{
    float value = 0.5f;
    onGui = [&]
    {
        GuiLayout::BeginArea(Rect(0, 0, 300, 200));
        value = ImmediateGuiUtils::LabeledInlineSlider(value, 0.0f, 1.0f, 0.25f, "Gain");
        GuiLayout::EndArea();
    };
    Step();
    const DrawCommand* field = Drawn().FindText("0.5");
    ASSERT_NE(field, nullptr);
    Click(field->rect.center());
    // Selects the whole field, so the typed text replaces "0.5" instead of joining it. The
    // modifier is released again before typing.
    gui.SetModifiers(false, true, false);
    Key(KeyCode::A);
    gui.SetModifiers(false, false, false);
    Type("2.");
    EXPECT_EQ(value, 2.0f) << "\"2.\" reads as 2.0; the slider does not clamp typed values";
    // The field now reads "2.x", which is no number, so the last good value stays.
    Type("x");
    EXPECT_EQ(value, 2.0f);
}

TEST_F(ImmediateGuiUtilsTest, FilteredButtonListShowsMatchesAndReportsTheItemsIndex)
{
    const std::vector<std::string> items = {"Apple", "Banana", "apricot"};
    FilteredButtonListState state;
    std::vector<int> picked;
    onGui = [&]
    {
        GuiLayout::BeginArea(Rect(0, 0, 300, 400));
        state = ImmediateGuiUtils::FilteredButtonList(
            state, items, [&](int index) { picked.push_back(index); }, "SearchBox");
        GuiLayout::EndArea();
    };
    Step();
    // Nothing clicks the field first: it has to take the focus by its name and hold it between
    // passes, or the second letter would be lost.
    Type("AP");
    EXPECT_EQ(state.filterText, "AP") << "the named field keeps keyboard focus";
    EXPECT_EQ(Drawn().FindText("Banana"), nullptr);
    const DrawCommand* apricot = Drawn().FindText("apricot");
    ASSERT_NE(apricot, nullptr);
    Click(apricot->rect.center());
    // Matching ignores case, so Apple and apricot remain. Apricot is the second row shown, yet the
    // callback gets 2, its index in the full list.
    EXPECT_EQ(picked, std::vector<int>{2});
    const DrawCommand* clear = Drawn().FindText("x");
    ASSERT_NE(clear, nullptr);
    Click(clear->rect.center());
    EXPECT_EQ(state.filterText, "");
    EXPECT_NE(Drawn().FindText("Banana"), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ImmediateGuiUtilsTest, BoxesDotsAndLinesRecordWhatTheyDraw)
{
    onGui = [&]
    {
        // A tint unlike either box colour, so a colour left behind by DrawBox would show in the
        // next check.
        Gui::SetColor(Color(1, 1, 1, 0.5f));
        ImmediateGuiUtils::DrawBox(Rect(10, 10, 100, 40), "note", Color::Red(), Color::Blue());
        EXPECT_EQ(Gui::GetColor().a, 0.5f) << "the tint is restored";
        ImmediateGuiUtils::DrawDot(Vector2(100, 1000), "1", Color::Green(), true);
        // Starts 50 left of the constraint and is cut at x 0; the next line lies wholly to its
        // right and below.
        ImmediateGuiUtils::DrawLine(Vector2(-50, 20), Vector2(50, 20), Color::White(), Rect(0, 0, 100, 100));
        ImmediateGuiUtils::DrawLine(Vector2(200, 200), Vector2(300, 200), Color::White(), Rect(0, 0, 100, 100));
    };
    Step();
    const auto boxes = Drawn().OfKind(DrawKind::Box);
    // DrawBox makes the first two, red and then blue with a border of 2, and the dot makes the
    // third.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->color, Color::Red());
    EXPECT_EQ(boxes[1]->color, Color::Blue());
    EXPECT_EQ(boxes[1]->border, RectOffset(2, 2, 2, 2));
    EXPECT_EQ(boxes[2]->rect, Rect(84, 64, 32, 32)) << "y flipped: 1080 - 1000 - 16";
    EXPECT_EQ(boxes[2]->texture->Width(), 32);
    ASSERT_NE(Drawn().FindText("note"), nullptr);
    EXPECT_EQ(Drawn().FindText("note")->alignment, TextAnchor::UpperCenter);

    const auto lines = Drawn().OfKind(DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u) << "a line wholly outside its constraint is not drawn";
    EXPECT_EQ(lines[0]->from, Vector2(0, 20));
    EXPECT_EQ(lines[0]->to, Vector2(50, 20));
}

TEST_F(ImmediateGuiUtilsTest, TheCircleIsMadeOnceAndRectanglesFollowTheScreen)
{
    ImmediateGuiUtils::GenerateCircle(32);
    const Texture2D* circle = dynamic_cast<const Texture2D*>(ImmediateGuiUtils::CircleStyle().normal.background.Get());
    ASSERT_NE(circle, nullptr);
    ImmediateGuiUtils::GenerateCircle(8);
    EXPECT_EQ(circle->Width(), 32) << "later calls change nothing";
    // Distances run from (16, 16) and must be below 16: (16, 1) is 15 away and opaque, the corner
    // about 22.6 away and clear.
    EXPECT_EQ(circle->GetPixel(16, 16).a, 1.0f);
    EXPECT_EQ(circle->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(circle->GetPixel(16, 1).a, 1.0f);
    EXPECT_EQ(circle->GetPixel(16, 0).a, 0.0f) << "distance 16 is not less than 16";

    // (1920 - 101) / 2 = 909.5 becomes 910 and (1080 - 51) / 2 = 514.5 becomes 515, so halves go
    // up here, unlike the slider's.
    EXPECT_EQ(ImmediateGuiUtils::GetCenteredRect(101, 51), Rect(910, 515, 101, 51));
    // Input points count y from the bottom: 1080 - 1000 = 80, less half the size of 32, gives 64.
    // Size 10 gives 75. GetRectAroundPoint below does not flip y.
    EXPECT_EQ(ImmediateGuiUtils::GetRectAroundInputPoint(Vector2(100, 1000)), Rect(84, 64, 32, 32));
    EXPECT_EQ(ImmediateGuiUtils::GetRectAroundInputPoint(Vector2(100, 1000), 10), Rect(95, 75, 10, 10));
    EXPECT_EQ(ImmediateGuiUtils::GetRectAroundPoint(Vector2(100, 100), 20, 10), Rect(90, 95, 20, 10));
}

// ---------------------------------------------------------------------------------------------
// BuiltInTexture2D

// A 2 x 1 PNG: a red pixel and a half-transparent blue one.
constexpr const char* TwoPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8AAQg0AD3oDfnfpf5cAAAAASUVORK5CYII=";

TEST(BuiltInTexture2DTest, DecodesItsImageAndIsMadeAgainWhenDestroyed)
{
    Testing::LogCapture log;
    BuiltInTexture2D icon(TwoPixelPng);
    Texture2D* texture = icon;
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0).r, 1.0f);
    // The old pointer must not be used from here on; the next request decodes the image again.
    DestroyImmediate(*texture);
    Texture2D* again = icon.Texture();
    EXPECT_FALSE(again->IsDestroyed());
    EXPECT_EQ(again->Width(), 2);

    BuiltInTexture2D broken("not base64!");
    EXPECT_EQ(broken.Texture()->Width(), 1);
    // Text that cannot be decoded yields a texture 1 wide and one error. The count also shows that
    // the valid image logged nothing, both times it was made.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "[Tarn.Core.ImmediateGui.BuiltInTexture2D]: A built-in texture could not be decoded: not Base64 text.");
}

} // namespace
