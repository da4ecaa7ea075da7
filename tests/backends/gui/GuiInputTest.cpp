// A window's SDL events as the GUI's input: keys, typed text, shortcuts and their commands, the mouse
// and the wheel in the GUI's pixels, and how the window shares its input between the GUI and the
// user's head (through SDL's off-screen video driver, asked for by name).

#if CORVALE_WITH_SDL

#include "support/GuiFixture.h"

#include "backends/sdl/GuiInput.h"
#include "backends/sdl/Window.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace
{
using Engine::KeyCode;
using Engine::Rect;
using Engine::Vector2;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TextEvent(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

SDL_Event ButtonEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event WheelEvent(int x, int y, float towardUser)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.preciseY = -towardUser;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

TEST(GuiInputTest, SdlKeysMapToTheGuisKeys)
{
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, gui] : cases)
    {
        SCOPED_TRACE(SDL_GetKeyName(sdl));
        EXPECT_EQ(Engine::Sdl::KeyCodeOf(sdl), gui);
    }
}

class GuiInputEventsTest : public Testing::GuiFixture
{
protected:
    void Post(const SDL_Event& event, bool mouse = true) { input.Post(event, gui, mouse, Vector2(2, 2)); }
    void Tap(SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        Post(KeyEvent(SDL_KEYDOWN, key, mod));
        Post(KeyEvent(SDL_KEYUP, key, mod));
    }

    Engine::Sdl::GuiInput input;
};

TEST_F(GuiInputEventsTest, TypedTextAndShortcutsEditAFocusedField)
{
    std::string text;
    onGui = [&]
    {
        Engine::Gui::SetNextControlName("field");
        Engine::Gui::EditTextField(Rect(10, 10, 200, 20), text);
    };
    Step();
    gui.FocusControl("field");
    Step();
    Post(TextEvent("h\xC3\xA9llo"));
    Tap(SDLK_BACKSPACE);
    Step();
    EXPECT_EQ(text, "h\xC3\xA9ll");

    // Control+A, Control+C copy it all; Control+V pastes it back over the selection, twice.
    Tap(SDLK_a, KMOD_LCTRL);
    Tap(SDLK_c, KMOD_LCTRL);
    Step();
    EXPECT_EQ(gui.Clipboard(), "h\xC3\xA9ll");
    Tap(SDLK_END);
    Tap(SDLK_v, KMOD_RCTRL);
    Step();
    EXPECT_EQ(text, "h\xC3\xA9llh\xC3\xA9ll");
    // Control+A, then Delete: the command empties the field.
    Tap(SDLK_a, KMOD_LCTRL);
    Tap(SDLK_DELETE);
    Step();
    EXPECT_EQ(text, "");
}

TEST_F(GuiInputEventsTest, TheMouseAndTheWheelArriveInTheGuisPixels)
{
    int clicks = 0;
    Vector2 scroll;
    onGui = [&]
    {
        if (Engine::Gui::Button(Rect(90, 50, 40, 20), "Go"))
            ++clicks;
        scroll = Engine::Gui::BeginScrollView(Rect(200, 100, 100, 100), scroll, Rect(0, 0, 80, 400));
        Engine::Gui::EndScrollView();
    };
    Step();
    // Window pixels are half the GUI's here: (50, 30) is (100, 60).
    Post(ButtonEvent(SDL_MOUSEBUTTONDOWN, 50, 30));
    Post(ButtonEvent(SDL_MOUSEBUTTONUP, 50, 30));
    Step();
    EXPECT_EQ(clicks, 1);
    Post(ButtonEvent(SDL_MOUSEBUTTONDOWN, 50, 30), false);
    Post(ButtonEvent(SDL_MOUSEBUTTONUP, 50, 30), false);
    Step();
    EXPECT_EQ(clicks, 1) << "the mouse is not the GUI's";

    Post(WheelEvent(125, 75, 2));
    Step(2);
    EXPECT_EQ(scroll, Vector2(0, 40)) << "a wheel turned toward the user scrolls down, 20 px a notch";
    Post(WheelEvent(125, 75, -1));
    Step(2);
    EXPECT_EQ(scroll, Vector2(0, 20));
}

// The window's loop through SDL's off-screen driver: events pushed into SDL's queue as a user would make them.
class WindowGuiTest : public Testing::GuiFixture
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = Engine::Sdl::Window::Open("GUI", 320, 180, error);
        if (!window)
            GTEST_SKIP() << "no off-screen SDL window here: " << error;
    }
    void Push(SDL_Event event) { SDL_PushEvent(&event); }

    std::unique_ptr<Engine::Sdl::Window> window;
};

TEST_F(WindowGuiTest, KeysGoToTheGuiAndTheHeadUnlessAFieldHasThemAndTheMouseGoesWhereThePointerIs)
{
    std::string text;
    int clicks = 0;
    onGui = [&]
    {
        if (Engine::Gui::Button(Rect(0, 100, 50, 20), "Go"))
            ++clicks;
        Engine::Gui::SetNextControlName("field");
        Engine::Gui::EditTextField(Rect(0, 0, 200, 20), text);
    };
    Step();
    // No field has the keyboard: F9 asks for the pool window, F10 for the viewer, a click is the trigger.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_F9));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_F10));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 110));
    Engine::Sdl::WindowInput polled = window->Poll(0.01, &gui);
    EXPECT_TRUE(polled.togglePoolWindow);
    EXPECT_TRUE(polled.toggleViewer);
    EXPECT_TRUE(polled.triggerPressed);
    Step();
    EXPECT_EQ(clicks, 0) << "the mouse turns the head";

    // The pointer is the GUI's: a click presses the button and lets the trigger go, unless the space
    // bar holds it too.
    window->SetGuiPointer(true);
    Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, 10, 110));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 110));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, 10, 110));
    polled = window->Poll(0.01, &gui);
    EXPECT_FALSE(polled.triggerReleased);
    EXPECT_FALSE(polled.triggerPressed);
    Push(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(window->Poll(0.01, &gui).triggerReleased);
    Step();
    EXPECT_EQ(clicks, 1);

    // A focused field takes the keys: Escape leaves the field instead of quitting, space is typed.
    gui.FocusControl("field");
    Step();
    Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Push(TextEvent(" "));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    polled = window->Poll(0.01, &gui);
    EXPECT_FALSE(polled.quit);
    EXPECT_FALSE(polled.triggerPressed);
    Step();
    EXPECT_EQ(text, " ");
    EXPECT_EQ(gui.KeyboardControl(), 0);
    Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(window->Poll(0.01, &gui).quit);
}

} // namespace

#endif
