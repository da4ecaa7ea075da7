/*
 * Owns an SDL window with its GL context and condenses SDL's event queue into one WindowInput per
 * poll. Poll gives each event to GuiInput first, when there is a GUI, and then reads the same
 * event for head turns, the trigger and the function keys; arrow keys are added at the end from
 * the keyboard's held state. The guiPointer_ flag decides whom the mouse serves and must match
 * SDL's relative mouse mode, which Open and SetGuiPointer set.
 */
#include "backends/sdl/Window.h"

#include "platform/gui/GuiSystem.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace Engine::Sdl
{

namespace
{
// Moving the mouse 450 pixels turns the head 90 degrees.
constexpr float MouseDegreesPerPixel = 0.2f;
constexpr float KeyDegreesPerSecond = 90;

SDL_Window* AsWindow(void* window)
{
    return static_cast<SDL_Window*>(window);
}
} // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; they serve only when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // SDL_VIDEODRIVER being set counts as asking by name, which lets automated runs open a window
    // nobody sees.
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (SDL found only its '" + std::string(driver) + "' video driver)";
        return nullptr;
    }
    // From here on the destructor releases whatever has been made, so later failures just return
    // null; the driver check above had to quit the subsystem by hand.
    auto window = std::unique_ptr<Window>(new Window());
    // ES 3.0 first, the phones' API; desktop GL 3.3 runs the same shaders.
    for (const bool es : {true, false})
    {
        // SDL reads these attributes when it creates a window, so they come first and each attempt
        // gets a window of its own.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                           SDL_WINDOW_OPENGL);
        if (window->window_ == nullptr)
            break;
        window->context_ = SDL_GL_CreateContext(AsWindow(window->window_));
        if (window->context_ != nullptr)
            break;
        // This window was made for the profile that just failed, so it cannot be reused for the
        // next one. Clearing the pointer keeps the destructor from destroying it twice.
        SDL_DestroyWindow(AsWindow(window->window_));
        window->window_ = nullptr;
    }
    if (window->context_ == nullptr)
    {
        error = std::string("no OpenGL ES 3.0 or OpenGL 3.3 window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    // Matches guiPointer_ starting as false; SetGuiPointer skips calls that change nothing and so
    // would not do this.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    window->width_ = width;
    window->height_ = height;
    return window;
}

Window::~Window()
{
    // The context goes before the window it was created for, and both before the video subsystem.
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr)
        SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowInput Window::Poll(double seconds, GuiSystem* gui)
{
    WindowInput input;
    // The trigger is held while the mouse button or the space bar holds it.
    const auto hold = [&](bool& source, bool down)
    {
        source = down;
        // Pressing space while the mouse button is down changes one source but not the result, so
        // no second press is reported; the release comes once both are up.
        const bool held = mouseHolds_ || spaceHolds_;
        if (held == triggerHeld_)
            return;
        triggerHeld_ = held;
        (held ? input.triggerPressed : input.triggerReleased) = true;
    };
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(AsWindow(window_), &windowWidth, &windowHeight);
    // Converts window coordinates to screen pixels: a 1280 pixel screen in a window 640 wide gives
    // 2, so x 100 becomes 200. The lower bound of 1 avoids dividing by zero.
    const Vector2 scale(static_cast<float>(width_) / static_cast<float>(std::max(1, windowWidth)),
                        static_cast<float>(height_) / static_cast<float>(std::max(1, windowHeight)));
    // Done before any event is read, because a paste loads the desktop's text and would otherwise
    // replace a fresh GUI copy with older text.
    if (gui != nullptr)
        guiInput_.ShareClipboard(*gui);
    // A GUI control that has the keyboard (a text field) takes the keys from the user's head.
    const bool guiKeys = gui != nullptr && gui->KeyboardControl() != 0;
    SDL_Event event;
    // The keyboard's owner was settled before this loop, so a click that moves the focus affects
    // keys only from the next poll.
    while (SDL_PollEvent(&event) != 0)
    {
        if (gui != nullptr)
            guiInput_.Post(event, *gui, guiPointer_, scale);
        switch (event.type)
        {
        case SDL_QUIT:
            input.quit = true;
            break;
        case SDL_MOUSEMOTION:
            if (!guiPointer_)
            {
                // Motion adds up over all events of the poll. SDL's y grows downward, hence the
                // minus: 10 pixels up is yrel -10 and raises the pitch by 2 degrees.
                input.yawDegrees += static_cast<float>(event.motion.xrel) * MouseDegreesPerPixel;
                input.pitchDegrees -= static_cast<float>(event.motion.yrel) * MouseDegreesPerPixel;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!guiPointer_)
                hold(mouseHolds_, true);
            break;
        case SDL_MOUSEBUTTONUP:
            // Also when the pointer became the GUI's while the button was down.
            hold(mouseHolds_, false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (guiKeys)
                break;
            if (event.key.keysym.sym == SDLK_ESCAPE)
                input.quit = true;
            else if (event.key.keysym.sym == SDLK_SPACE && event.key.repeat == 0)
                hold(spaceHolds_, event.type == SDL_KEYDOWN);
            else if (event.key.keysym.sym == SDLK_F9 && event.type == SDL_KEYDOWN && event.key.repeat == 0)
                input.togglePoolWindow = true;
            else if (event.key.keysym.sym == SDLK_F10 && event.type == SDL_KEYDOWN && event.key.repeat == 0)
                input.toggleViewer = true;
            break;
        default:
            break;
        }
    }
    // Held arrow keys would otherwise turn the head while they move the cursor in a text field.
    if (guiKeys)
        return input;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const float turn = KeyDegreesPerSecond * static_cast<float>(seconds);
    // Each key state is 0 or 1, so opposite arrows cancel out. One arrow held through a poll of
    // 0.5 seconds turns 45 degrees.
    input.yawDegrees += turn * static_cast<float>(keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT]);
    input.pitchDegrees += turn * static_cast<float>(keys[SDL_SCANCODE_UP] - keys[SDL_SCANCODE_DOWN]);
    return input;
}

void Window::SetGuiPointer(bool on)
{
    if (on == guiPointer_)
        return;
    guiPointer_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_FALSE : SDL_TRUE);
}

void Window::Show(unsigned framebuffer, int width, int height)
{
    int windowWidth = 0, windowHeight = 0;
    // The blit works in pixels, which the drawable size gives; SDL's window size may be in other
    // units.
    SDL_GL_GetDrawableSize(AsWindow(window_), &windowWidth, &windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // With the swap interval of 1 set in Open, this normally waits for the display's refresh and
    // so paces the frame loop.
    SDL_GL_SwapWindow(AsWindow(window_));
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

double Window::Seconds() const
{
    // The counter's starting point is arbitrary, so only differences between two calls mean
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace Engine::Sdl
