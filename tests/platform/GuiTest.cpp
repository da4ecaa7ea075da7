/*
 * Drives the immediate-mode GUI with posted mouse, key, wheel and command events and checks what
 * the handlers saw and what was drawn. A test sets onGui, and a step then runs it several times: a
 * layout pass and a pass for an event, then a layout and a repaint pass. Variables captured by the
 * handler therefore hold what the last pass wrote, and controls keep their state in the test's own
 * variables. Windows, focus, layout and error handling come first; touches, PNG loading and Base64
 * follow as smaller tests.
 */
#include "support/AllocationCounter.h"
#include "support/GuiFixture.h"

#include "platform/core/Base64.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiBehaviour.h"
#include "platform/gui/GuiCommands.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/TouchInput.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/world/Reflect.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;
using Testing::GuiFixture;
using Strings = std::vector<std::string>;

namespace
{

// Two overlapping windows over a screen-wide button outside them; every click is logged by who got it.
class GuiWindowsTest : public GuiFixture
{
protected:
    GuiWindowsTest()
    {
        onGui = [this]
        {
            // Fills the whole screen and so lies under both windows; it should get a click just
            // when no window takes it.
            if (Gui::Button(Rect(0, 0, 1920, 1080), "outside"))
                calls.Add("outside clicked");
            // When a window claims a press, code outside sees the event's type as Ignore, while
            // PassType() still tells what the pass is for.
            if (Gui::CurrentEvent().type == EventType::Ignore && gui.PassType() == EventType::MouseDown)
                calls.Add("outside sees a claimed press");
            for (const int id : {1, 2})
                rects[id - 1] = Gui::Window(
                    id, rects[id - 1],
                    [this](int window)
                    {
                        // Coordinates inside a window are local to it. The button starts at y 20,
                        // right below the drag strip, so the two do not compete for a press.
                        if (Gui::Button(Rect(0, 20, 200, 30), "button"))
                            calls.Add("window " + std::to_string(window) + " clicked");
                        Gui::DragWindow(Rect(0, 0, 200, 20));
                    },
                    "Window");
        };
        // Runs once before the test body, so the windows are known and have an order when the
        // first event arrives.
        Step();
    }
    // The windows overlap from x 100 to 200.
    Rect rects[2] = {Rect(0, 0, 200, 200), Rect(100, 0, 200, 200)};
};

TEST_F(GuiWindowsTest, ClicksGoToTheTopmostWindowUnderTheMouseAndBringItToTheFront)
{
    // Both windows are new in the first pass: the one drawn last is in front.
    EXPECT_EQ(gui.WindowOrder(), (std::vector<int>{2, 1}));

    // In window 2 this is the local point (50, 30), inside its button.
    Click({150, 30}); // where they overlap
    Click({50, 30});  // only window 1
    EXPECT_EQ(gui.WindowOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(gui.FocusedWindow(), 1);
    // The same point as the first click now reaches the other window.
    Click({150, 30}); // window 1 is in front now
    Click({1000, 500});
    EXPECT_EQ(gui.FocusedWindow(), GuiSystem::NoWindow);

    // The last click has no claimed press before it, because no window lies under (1000, 500).
    EXPECT_EQ(calls.Entries(),
              (Strings{"outside sees a claimed press", "window 2 clicked", "outside sees a claimed press",
                       "window 1 clicked", "outside sees a claimed press", "window 1 clicked", "outside clicked"}));
}

TEST_F(GuiWindowsTest, ADragStaysWithTheWindowWhereItStartedAndMovesItByTheMouse)
{
    // The strip of window 1 (under window 2 where they overlap), dragged over window 2 and beyond.
    gui.PostMouseDown({50, 10});
    gui.PostMouseMove({250, 50});
    gui.PostMouseMove({1050, 510});
    gui.PostMouseUp({1050, 510});
    Step();
    // The mouse went from (50, 10) to (1050, 510), and the window moved by the same (1000, 500).
    EXPECT_EQ(rects[0], Rect(1000, 500, 200, 200));
    EXPECT_EQ(rects[1], Rect(100, 0, 200, 200));
    EXPECT_EQ(gui.WindowOrder().front(), 1);
    // The release over the main button did not click it: the press belonged to the window.
    EXPECT_EQ(calls.Count("outside clicked"), 0);

    // A press outside windows keeps the mouse outside, even over a window.
    gui.PostMouseDown({1500, 900});
    gui.PostMouseMove({150, 30});
    gui.PostMouseUp({1500, 900});
    Step();
    // Press and release both hit the outside button, so passing over window 2 in between does not
    // cancel the click.
    EXPECT_EQ(calls.Count("outside clicked"), 1);
    EXPECT_EQ(calls.Count("window 2 clicked"), 0);
}

TEST_F(GuiWindowsTest, EachPassRecordsTheOutsideFirstThenWindowsBackToFront)
{
    const auto& commands = Drawn().Commands();
    std::vector<DrawKind> kinds;
    std::vector<std::string> texts;
    for (const DrawCommand& command : commands)
    {
        kinds.push_back(command.kind);
        if (command.kind == DrawKind::Text)
            texts.push_back(std::string(Drawn().TextOf(command)));
    }
    EXPECT_EQ(gui.LastPassType(), EventType::Repaint);
    // The outside caption comes first, then a title and a button for each window.
    EXPECT_EQ(texts, (Strings{"outside", "Window", "button", "Window", "button"}));
    // Window 2 (in front) is last; each window is clipped to its rectangle.
    const auto clips = Drawn().OfKind(DrawKind::PushClip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->rect, Rect(0, 0, 200, 200));
    EXPECT_EQ(clips[1]->rect, Rect(100, 0, 200, 200));
    EXPECT_EQ(Drawn().OfKind(DrawKind::PopClip).size(), 2u);
    // The window's button is drawn in window-local space moved to the window.
    const DrawCommand* label = nullptr;
    // The loop runs on after a match, so it ends with the last "button", the one of window 2 in
    // front.
    for (const DrawCommand* text : Drawn().OfKind(DrawKind::Text))
        if (Drawn().TextOf(*text) == "button")
            label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.x, 100 + 6); // window 2 at x 100, button padding 6
    EXPECT_EQ(label->rect.y, 20 + 3);
}

TEST_F(GuiWindowsTest, KeysReachEveryWindowAndTheCodeOutsideUntilUsed)
{
    // Replaces the fixture's handler, so its two windows are no longer drawn.
    onGui = [this]
    {
        auto see = [this](const char* who)
        {
            const GuiEvent& event = Gui::CurrentEvent();
            // Tests the pass, not the event's type, because Use() changes the type to Used and the
            // last call would then log nothing.
            if (gui.PassType() == EventType::KeyDown)
                calls.Add(std::string(who) + (event.type == EventType::Used ? " sees it used" : " sees the key"));
        };
        see("outside");
        Gui::Window(
            1, Rect(0, 0, 100, 100), [&](int) { see("window 1"); }, "");
        Gui::Window(
            2, Rect(500, 500, 100, 100),
            [&](int)
            {
                see("window 2");
                // The event is shared by the whole pass, so code that runs after this window sees
                // it as used.
                Gui::CurrentEvent().Use();
            },
            "");
        see("outside again");
    };
    Step();
    Key(KeyCode::UpArrow);
    EXPECT_EQ(calls.Entries(), (Strings{"outside sees the key", "window 1 sees the key", "window 2 sees the key",
                                        "outside again sees it used"}));
}

TEST_F(GuiWindowsTest, AWindowThatIsNoLongerDrawnLeavesTheOrder)
{
    bool second = true;
    onGui = [&]
    {
        Gui::Window(
            1, Rect(0, 0, 100, 100), [](int) {}, "");
        if (second)
            Gui::Window(
                2, Rect(0, 0, 100, 100), [](int) {}, "");
        else
            Gui::BringWindowToFront(1);
    };
    Step();
    second = false;
    Step();
    EXPECT_EQ(gui.WindowOrder(), (std::vector<int>{1}));
    second = true;
    Step();
    EXPECT_EQ(gui.WindowOrder(), (std::vector<int>{2, 1})) << "a window drawn again comes back in front";
}

// ---------------------------------------------------------------------------------------------

class GuiFocusTest : public GuiFixture
{
protected:
    GuiFocusTest()
    {
        onGui = [this]
        {
            // The name applies to the control that follows, so this call has to come right before
            // the field.
            Gui::SetNextControlName("first");
            Gui::EditTextField(Rect(0, 0, 100, 20), first);
            Gui::SetNextControlName("second");
            Gui::EditTextField(Rect(0, 30, 100, 20), second);
            // A command is first offered as ValidateCommand, and it is executed just if someone
            // uses that event. Here Delete alone is accepted.
            if (Gui::CurrentEvent().type == EventType::ValidateCommand && Gui::CurrentEvent().commandName == "Delete")
                Gui::CurrentEvent().Use();
            if (Gui::CurrentEvent().type == EventType::ExecuteCommand)
                calls.Add("execute " + Gui::CurrentEvent().commandName);
            if (focusRequest)
                Gui::FocusControl(focusRequest);
            // Cleared after one pass, so a request does not pull the focus back after later
            // clicks.
            focusRequest = nullptr;
            // Taken at the end of each pass, so a test can read it once a step has finished.
            focused = std::string(Gui::GetNameOfFocusedControl());
        };
        Step();
    }
    std::string first = "ab";
    std::string second;
    std::string focused;
    const char* focusRequest = nullptr;
};

TEST_F(GuiFocusTest, AClickedFieldTakesTypingAndAPressElsewhereDropsIt)
{
    Click({10, 10});
    EXPECT_EQ(focused, "first");
    // Gives "abcé". The arrow then has to step over "é" as one character although it takes two
    // bytes.
    Type("cé");
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace); // removes "c", the cursor sits before "é"
    EXPECT_EQ(first, "abé");

    Click({10, 40});
    EXPECT_EQ(focused, "second");
    Type("x");
    EXPECT_EQ(second, "x");
    Click({500, 500});
    EXPECT_EQ(focused, "");
    // No field has the focus now, so the text goes nowhere.
    Type("y");
    EXPECT_EQ(second, "x");
}

TEST_F(GuiFocusTest, FocusMovesByNameAndCommandsEditTheFocusedField)
{
    focusRequest = "second";
    Step();
    EXPECT_EQ(focused, "second");
    gui.SetClipboard("pasted");
    gui.SetModifiers(false, true, false);
    gui.PostKeyDown(KeyCode::V);
    Step();
    // Released once the paste has run, so that Home and Delete below arrive as plain keys.
    gui.SetModifiers(false, false, false);
    EXPECT_EQ(second, "pasted");

    // With a field focused, Delete edits it; with none, it is the Delete command.
    Key(KeyCode::Home);
    Key(KeyCode::Delete);
    EXPECT_EQ(second, "asted");
    EXPECT_EQ(calls.Count("execute Delete"), 0);
    focusRequest = "nothing by this name";
    Step();
    // A press away from both fields drops the focus, which turns the next Delete key into a
    // command.
    Click({500, 500});
    Key(KeyCode::Delete);
    EXPECT_EQ(calls.Count("execute Delete"), 1);

    // A command nobody validates is not executed.
    gui.PostCommand("FrameSelected");
    Step();
    EXPECT_EQ(calls.Count("execute FrameSelected"), 0);
}

// ---------------------------------------------------------------------------------------------

class GuiLayoutTest : public GuiFixture
{
};

TEST_F(GuiLayoutTest, LayoutIsExactWithTheMonospaceMetrics)
{
    Rect label, button, name, go, wrapped, after;
    onGui = [&]
    {
        GuiLayout::Label("Hello");
        // Read in each pass; the values from the final repaint are the ones checked below.
        label = GuiLayout::GetLastRect();
        GuiLayout::Button("OK");
        button = GuiLayout::GetLastRect();
        GuiLayout::BeginHorizontal();
        GuiLayout::Label("Name", {GuiLayout::Width(100)});
        name = GuiLayout::GetLastRect();
        GuiLayout::FlexibleSpace();
        // Without this option the button would share the free width with the flexible space
        // instead of keeping the 26 pixels of "Go" and its padding.
        GuiLayout::Button("Go", {GuiLayout::ExpandWidth(false)});
        go = GuiLayout::GetLastRect();
        GuiLayout::EndHorizontal();

        // A copy, so turning on word wrap leaves the shared skin unchanged.
        GuiStyle wrapping = Gui::Skin().label;
        wrapping.wordWrap = true;
        GuiLayout::BeginArea(Rect(0, 200, 100, 500));
        GuiLayout::Label("aaa bbb ccc ddd", wrapping);
        wrapped = GuiLayout::GetLastRect();
        GuiLayout::Label("x");
        after = GuiLayout::GetLastRect();
        GuiLayout::EndArea();
    };
    Step();
    // 7 px a character and 16 px a line, plus the label's padding (2) and margins (4, 4, 2, 2).
    EXPECT_EQ(label, Rect(4, 2, 1912, 20));
    // Neighbouring margins overlap instead of adding up: the label ends at 22 and the button
    // starts at 24. Its height is 16 plus 3 of padding above and below.
    EXPECT_EQ(button, Rect(4, 24, 1912, 22));
    // The row starts below the button's margin; its children keep their own margins inside it.
    EXPECT_EQ(name, Rect(4, 50, 100, 20));
    EXPECT_EQ(go, Rect(1920 - 4 - 26, 50, 26, 22));
    // 92 px wide less padding leaves 88: "aaa bbb ccc" (77) fits, "ddd" wraps.
    EXPECT_EQ(wrapped, Rect(4, 2, 92, 36));
    // The wrapped label is two lines of 16 plus 4 of padding, from 2 to 38; the margin of 2 puts
    // the next one at 40.
    EXPECT_EQ(after, Rect(4, 40, 92, 20));
    const DrawCommand* drawn = Drawn().FindText("aaa bbb ccc ddd");
    ASSERT_NE(drawn, nullptr);
    // The area's y of 200, the margin and the padding add up to 204.
    EXPECT_EQ(drawn->rect, Rect(6, 204, 88, 32)) << "areas draw in their own space, moved to the area";
    EXPECT_TRUE(drawn->wordWrap);
}

TEST_F(GuiLayoutTest, AToolbarIsAsWideAsItsWidestCaptionTimesItsButtonsAndSelectsOne)
{
    int selected = 0;
    Rect bar;
    const GuiContent captions[] = {"One", "Three", "Two"};
    onGui = [&]
    {
        GuiLayout::BeginHorizontal();
        selected = GuiLayout::Toolbar(selected, captions, {GuiLayout::ExpandWidth(false)});
        bar = GuiLayout::GetLastRect();
        GuiLayout::EndHorizontal();
    };
    Step();
    // "Three" is 35 + 12 of padding wide, times three buttons.
    EXPECT_EQ(bar, Rect(4, 2, 141, 22));
    // Each button is 47 wide and the bar starts at 4, so the third covers x 98 to 145.
    Click({110, 10});
    EXPECT_EQ(selected, 2);
    gui.PostMouseMove({10, 500}); // hovering would show the hover state
    Step();
    const auto boxes = Drawn().OfKind(DrawKind::Box);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2]->texture, GuiSkin::Default().button.onNormal.background.Get()) << "the selected one is on";
}

TEST_F(GuiLayoutTest, AScrollViewShowsPartOfItsContentAndScrollsWithTheWheel)
{
    Vector2 scroll;
    int clicked = -1;
    onGui = [&]
    {
        GuiLayout::BeginArea(Rect(0, 0, 200, 100));
        scroll = GuiLayout::BeginScrollView(scroll);
        for (int i = 0; i < 10; ++i)
            if (GuiLayout::Button("item " + std::to_string(i)))
                clicked = i;
        GuiLayout::EndScrollView();
        GuiLayout::EndArea();
    };
    Step();
    EXPECT_EQ(scroll, Vector2(0, 0));
    gui.PostScrollWheel({50, 50}, {0, 3});
    Step();
    // Three wheel units move the view by 60, which is 20 pixels a unit.
    EXPECT_EQ(scroll, Vector2(0, 60));
    // Buttons are 22 high with 2 between: item 4 spans 60+98..60+120 in content space; on screen it
    // starts at 98 - 60 = 38.
    Click({50, 45});
    EXPECT_EQ(clicked, 4);
    gui.PostScrollWheel({50, 50}, {0, 100});
    Step();
    // Ten buttons of 22, nine gaps of 2 and a margin at both ends make 242.
    EXPECT_EQ(scroll, Vector2(0, 242 - 100)) << "clamped to the content's height less the view's";
    Click({50, 150}); // below the view: nothing
    EXPECT_EQ(clicked, 4);
}

TEST_F(GuiLayoutTest, AWideViewGetsAHorizontalScrollbarThatScrollsIt)
{
    Vector2 scroll;
    onGui = [&]
    {
        // The content is 400 wide in a view of 100, so the scroll ends at 300. Its height of 50
        // fits above the bar, so nothing scrolls vertically.
        scroll = Gui::BeginScrollView(Rect(0, 0, 100, 100), scroll, Rect(0, 0, 400, 50));
        Gui::EndScrollView();
    };
    Step();
    // The bar runs along the bottom (y 88 to 100); dragging its thumb to the far right scrolls to the
    // end: the content's width less the view's.
    Drag({5, 94}, {99, 94});
    EXPECT_EQ(scroll, Vector2(300, 0));
}

TEST_F(GuiLayoutTest, ControlsAnEventAddsGetEmptyRectanglesUntilTheNextLayoutPass)
{
    bool more = false;
    // Starts with a rectangle that no layout would give, so a value that is never set is noticed.
    Rect extra(1, 1, 1, 1);
    onGui = [&]
    {
        GuiLayout::BeginVertical();
        // Turns true in the middle of the MouseUp pass, after the layout pass before it has
        // already counted the controls.
        if (GuiLayout::Button("more"))
            more = true;
        if (more)
        {
            GuiLayout::Button("extra");
            extra = GuiLayout::GetLastRect();
        }
        GuiLayout::EndVertical();
        GuiLayout::Label("after the group");
    };
    Step();
    gui.PostMouseDown({20, 10});
    gui.PostMouseUp({20, 10});
    // The rest of the MouseUp pass sees the new button at an empty rectangle; the repaint's layout
    // pass measures it.
    gui.PostMouseMove({30, 30});
    Step();
    // A control the layout did not expect must not be reported as an error.
    EXPECT_TRUE(log.Errors().empty());
    // The first button spans y 2 to 24, and the margin puts the new one at 26.
    EXPECT_EQ(extra, Rect(4, 26, 1912, 22));
    EXPECT_NE(Drawn().FindText("extra"), nullptr);
}

// ---------------------------------------------------------------------------------------------

class GuiPassTest : public GuiFixture
{
};

TEST_F(GuiPassTest, AnExceptionIsLoggedWithItsStackAndTheOtherHandlersAndPassesRun)
{
    int later = 0;
    onGui = [&]
    {
        Gui::BeginGroup(Rect(10, 10, 100, 100));
        // The window throws while the group is still open, so both have to be undone before the
        // next handler draws.
        Gui::Window(
            5, Rect(0, 0, 50, 50), [](int) { throw std::runtime_error("broken window"); }, "");
    };
    gui.AddHandler(nullptr,
                   [&]
                   {
                       ++later;
                       Gui::Label(Rect(0, 0, 10, 10), "after");
                   });
    Step();
    ASSERT_EQ(log.Lines().size(), 2u) << "the layout pass and the repaint pass";
    EXPECT_EQ(log.Errors()[0], "std::runtime_error: broken window");
    EXPECT_NE(log.Lines()[0].Text.find('\n'), std::string::npos) << "the stack follows the message";
    EXPECT_EQ(later, 2);
    // The other handler draws in screen space again: the group and the window were unwound.
    EXPECT_EQ(Drawn().FindText("after")->rect, Rect(2, 2, 6, 6));
    int pushes = 0;
    // Counts 1 for each clip pushed and -1 for each popped. Zero means that the interrupted window
    // left no clip behind.
    for (const DrawCommand& command : Drawn().Commands())
        pushes += command.kind == DrawKind::PushClip ? 1 : command.kind == DrawKind::PopClip ? -1 : 0;
    EXPECT_EQ(pushes, 0);
}

// Counts its GUI passes and can disable itself from inside one of them.
class PassCounter : public GuiBehaviour
{
    TARN_OBJECT(PassCounter, GuiBehaviour, "Testing.Gui.PassCounter")

public:
    int passes = 0;
    // Far above what the test reaches before it sets its own limit.
    int stopAfter = 1000;

protected:
    void OnGui() override
    {
        // Tests for equality, so it fires once: after being enabled again at 7 the count goes on
        // from 8.
        if (++passes == stopAfter)
            SetEnabled(false);
    }
};
TARN_DEFINE_TYPE(PassCounter) {}

TEST_F(GuiPassTest, ABehaviourDrawsWhileEnabledAndMayDisableItselfInAPass)
{
    auto& counter = Create("Counter").AddComponent<PassCounter>();
    Step();
    EXPECT_EQ(counter.passes, 2) << "a layout pass and a repaint pass";
    gui.PostMouseMove({1, 1});
    Step();
    // The mouse event adds a layout pass and its own pass, then the repaint adds its two.
    EXPECT_EQ(counter.passes, 6);
    counter.stopAfter = 7;
    Step(3);
    // The limit is reached in the layout pass of the first frame; that frame's repaint and the two
    // later frames are skipped.
    EXPECT_EQ(counter.passes, 7);
    counter.SetEnabled(true);
    Step();
    EXPECT_EQ(counter.passes, 9);
}

TEST_F(GuiPassTest, AWarmFrameAllocatesNothing)
{
    std::string text = "editable";
    Vector2 scroll;
    bool toggle = false;
    // Built before the frames that are counted, because the longer captions may need memory of
    // their own.
    const std::string captions[] = {"first label", "a button with a longer caption", "toggle"};
    onGui = [&]
    {
        GuiLayout::Label(captions[0]);
        GuiLayout::BeginHorizontal();
        GuiLayout::Button(captions[1]);
        GuiLayout::FlexibleSpace();
        toggle = GuiLayout::Toggle(toggle, captions[2], {GuiLayout::Width(80)});
        GuiLayout::EndHorizontal();
        Gui::Window(
            7, Rect(100, 100, 300, 200),
            [&](int)
            {
                Gui::SetNextControlName("field");
                GuiLayout::EditTextField(text);
                scroll = GuiLayout::BeginScrollView(scroll);
                for (const std::string& caption : captions)
                    GuiLayout::Button(caption);
                GuiLayout::EndScrollView();
                Gui::DragWindow();
            },
            "Window");
    };
    // Takes the click, hover, layout and repaint paths once, so buffers that grow on first use
    // have done so before the count is read.
    Click({150, 130});
    gui.PostMouseMove({160, 140});
    Step(3);
    const auto before = Testing::AllocationCount();
    // An event within the counted frames makes them cover event handling as well as drawing.
    gui.PostMouseMove({170, 150});
    Step(5);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

TEST_F(GuiPassTest, TheMatrixScalesAroundAPivotAndMapsTheMouse)
{
    Vector2 mouse;
    Vector2 screen;
    bool clicked = false;
    onGui = [&]
    {
        // Saved and put back at the end of the handler, so the scale covers just the calls in
        // between.
        const Matrix4x4 saved = Gui::GetMatrix();
        GuiUtility::ScaleAroundPivot(Vector2(0.5f, 0.5f), Vector2(100, 100));
        // Combined with |= because later passes return false and would erase the click.
        clicked |= Gui::Button(Rect(100, 100, 100, 40), "scaled");
        mouse = Gui::CurrentEvent().mousePosition;
        screen = GuiUtility::GuiToScreenPoint(Vector2(200, 140));
        Gui::SetMatrix(saved);
    };
    gui.PostMouseMove({120, 110});
    Step();
    // The mouse is mapped back through the scale: 20 and 10 pixels from the pivot on screen are 40
    // and 20 in GUI space.
    EXPECT_EQ(mouse, Vector2(140, 120));
    // The opposite direction: 100 and 40 from the pivot shrink to 50 and 20.
    EXPECT_EQ(screen, Vector2(150, 120));
    const DrawCommand* box = Drawn().OfKind(DrawKind::Box).front();
    EXPECT_EQ(box->rect, Rect(100, 100, 50, 20));
    EXPECT_EQ(box->scale, 0.5f);
    // Maps to (180, 130), inside the unscaled button of 100 by 40 at (100, 100).
    Click({140, 115});
    EXPECT_TRUE(clicked);
}

TEST_F(GuiPassTest, TouchesReportTheirPhasesFrameByFrame)
{
    TouchScreen& touches = TouchScreen::Of(world);
    std::vector<std::string> seen;
    // Runs one frame and notes each touch as finger:phase/x movement, so "1:1/5" is finger 1 in
    // phase 1, moved by 5.
    auto sample = [&]
    {
        Step();
        std::string frame;
        for (int i = 0; i < Input::TouchCount(); ++i)
        {
            const Touch touch = Input::GetTouch(i);
            frame += std::to_string(touch.fingerId) + ":" + std::to_string(static_cast<int>(touch.phase)) + "/" +
                     std::to_string(static_cast<int>(touch.deltaPosition.x)) + " ";
        }
        seen.push_back(frame);
    };
    touches.Press(1, {10, 10});
    sample();
    touches.Move(1, {15, 10});
    touches.Press(2, {50, 50});
    sample();
    // Nothing happened since the last frame, so both fingers go to phase 2 and the movement
    // returns to 0.
    sample();
    touches.Release(1);
    sample();
    // A released finger is still reported for one frame, in phase 3, and is gone in this one.
    sample();
    EXPECT_EQ(seen, (Strings{"1:0/0 ", "1:1/5 2:0/0 ", "1:2/0 2:2/0 ", "1:3/0 2:2/0 ", "2:2/0 "}));
    // Finger 2 is the one touch left and now has index 0; the index is a position in the list, not
    // a finger.
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeException);
}

// A 2 x 1 PNG: a red pixel and a half-transparent blue one (made with Python's zlib).
constexpr const char* TwoPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAADklEQVR4nGP4z8AAQg0AD3oDfnfpf5cAAAAASUVORK5CYII=";

TEST(ImageConversionTest, APngBecomesTheTexturesSizeAndPixels)
{
    const auto bytes = Base64::Decode(TwoPixelPng);
    ASSERT_TRUE(bytes.has_value());
    // Created with a different size, so the width of 2 below must come from the image.
    Texture2D texture(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(texture, *bytes));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 1);
    EXPECT_EQ(texture.Pixels32()[0].Packed(), Color32(255, 0, 0, 255).Packed());
    EXPECT_EQ(texture.Pixels32()[1].Packed(), Color32(0, 0, 255, 128).Packed());

    std::string error;
    const std::uint8_t garbage[] = {1, 2, 3};
    EXPECT_FALSE(ImageConversion::LoadImage(texture, garbage, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texture.Width(), 2) << "a failed load leaves the texture as it was";
}

TEST(Base64Test, DecodesPaddedAndUnpaddedTextAndRejectsOtherCharacters)
{
    EXPECT_EQ(Base64::Decode("TWFu"), (std::vector<std::uint8_t>{'M', 'a', 'n'}));
    EXPECT_EQ(Base64::Decode("TWE="), (std::vector<std::uint8_t>{'M', 'a'}));
    // Two characters carry 12 bits, enough for one byte even without padding.
    EXPECT_EQ(Base64::Decode("TQ"), (std::vector<std::uint8_t>{'M'}));
    EXPECT_FALSE(Base64::Decode("TW!u").has_value());
    // One character carries 6 bits, less than a byte, so it cannot stand alone.
    EXPECT_FALSE(Base64::Decode("T").has_value());
    const std::uint8_t bytes[] = {0, 255, 7, 8};
    // Four bytes make one full group of three and one byte left over, which takes two characters
    // and two padding signs.
    EXPECT_EQ(Base64::Encode(bytes), "AP8HCA==");
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), (std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes))));
}

} // namespace
