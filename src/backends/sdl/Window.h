#pragma once
// Window: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 when the driver offers no ES),
// which shows a frame buffer the renderer drew, and turns the mouse and keyboard into a user's head
// turns and trigger presses: moving the mouse or pressing the arrow keys turns the head, a mouse click
// or the space bar holds the trigger, Esc or closing the window quits, F9 asks for the pool window and
// F10 for the story viewer.
//
// Given a GUI, the window also feeds it its input (GuiInput.h): keys and typed text always (while a
// GUI control has the keyboard, keys are the GUI's alone), the mouse while the pointer is the GUI's
// (SetGuiPointer): then the mouse shows and points instead of turning the head and pressing the trigger.

#include "backends/sdl/GuiInput.h"

#include <memory>
#include <string>

namespace Engine
{
class GuiSystem;
}

namespace Engine::Sdl
{

/// What the user did since the last poll.
struct WindowInput
{
    /// Degrees to turn the head: to the right, and upward.
    float yawDegrees = 0;
    float pitchDegrees = 0;
    /// The trigger went down or up (both when it was tapped between two polls).
    bool triggerPressed = false;
    bool triggerReleased = false;
    bool quit = false;
    /// F9 was pressed: show or hide the pool debug window.
    bool togglePoolWindow = false;
    /// F10 was pressed: show or hide the story viewer.
    bool toggleViewer = false;
};

class Window
{
public:
    /// An open window whose GL context is current, or null with `error` saying why there is none
    /// (no display, no GL driver).
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes the events that came since the last call; `seconds` is the real time since then (the
    /// arrow keys turn the head at a fixed speed). With `gui`, its input goes there too (see above).
    WindowInput Poll(double seconds, GuiSystem* gui = nullptr);
    /// The mouse points for the GUI (shown, absolute), or turns the head (hidden, relative).
    void SetGuiPointer(bool on);
    bool GuiPointer() const noexcept { return guiPointer_; }
    /// Shows the colour of `framebuffer`, `width` x `height` pixels, scaled to the window.
    void Show(unsigned framebuffer, int width, int height);
    void SetTitle(const std::string& title);
    /// A real clock, in seconds.
    double Seconds() const;

private:
    Window() = default;

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool triggerHeld_ = false;
    bool mouseHolds_ = false;
    bool spaceHolds_ = false;
    bool guiPointer_ = false;
    // The screen's size in pixels, which the GUI's positions are in.
    int width_ = 0;
    int height_ = 0;
    GuiInput guiInput_;
};

} // namespace Engine::Sdl
