#pragma once
// The event a GUI pass handles. Every pass works on one event: a layout pass, one pass per input
// event, then a repaint pass (see GuiSystem). Code reads it through Gui::CurrentEvent().
//
// `mousePosition` and `delta` are in the current GUI space: window-local inside a window function,
// shifted by groups and scroll views, and mapped through the inverse of the GUI matrix. The GUI
// keeps them up to date whenever that space changes. A mouse event that a window claims reads as
// `Ignore` everywhere else; `Use()` marks an event handled, and later code sees `Used`.

#include "platform/math/Vector.h"

#include <cstdint>
#include <string>

namespace Engine
{

enum class EventType : std::uint8_t
{
    MouseDown,
    MouseUp,
    MouseMove,
    MouseDrag,
    KeyDown,
    KeyUp,
    ScrollWheel,
    Repaint,
    Layout,
    ValidateCommand,
    ExecuteCommand,
    /// A mouse event that went to a window, as seen outside it.
    Ignore,
    /// An event that some code handled with Use().
    Used,
};

/// Key codes: printable keys carry their (lower-case) character code.
enum class KeyCode : std::int32_t
{
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class FocusType : std::uint8_t
{
    /// Never takes keyboard focus (buttons, labels).
    Passive,
    /// Takes keyboard focus when clicked (text fields).
    Keyboard,
};

class GuiEvent
{
public:
    EventType type = EventType::Layout;
    /// 0 primary, 1 secondary, 2 middle.
    int button = 0;
    Vector2 mousePosition;
    /// The mouse movement of a drag, or the wheel amount of a scroll (y positive away from the user
    /// scrolls down).
    Vector2 delta;
    bool shift = false;
    bool control = false;
    bool alt = false;
    KeyCode keyCode = KeyCode::None;
    /// The character typed, 0 for keys without one.
    char32_t character = 0;
    /// The command of ValidateCommand and ExecuteCommand events ("Copy", "Paste", ...).
    std::string commandName;
    /// 1 for a single press, 2 for the second press of a double click.
    int clickCount = 0;

    /// Marks the event handled: its type becomes Used. Layout and repaint events cannot be used.
    void Use() noexcept
    {
        if (type != EventType::Layout && type != EventType::Repaint)
            type = EventType::Used;
    }

    bool IsMouse() const noexcept
    {
        return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseMove ||
               type == EventType::MouseDrag || type == EventType::ScrollWheel;
    }
    /// Where the mouse is on the screen (GUI pixels, y down), whatever the current GUI space.
    Vector2 ScreenMousePosition() const noexcept { return screenMousePosition_; }

    /// Input events as a window back end or a test makes them; positions are screen pixels, y down.
    static GuiEvent Mouse(EventType type, Vector2 screenPosition, int button = 0);
    static GuiEvent Wheel(Vector2 screenPosition, Vector2 delta);
    static GuiEvent Key(EventType type, KeyCode key, char32_t character = 0);
    static GuiEvent Command(EventType type, std::string name);

private:
    friend class GuiSystem;
    Vector2 screenMousePosition_;
    Vector2 screenDelta_;
};

} // namespace Engine
