/*
 * Translates SDL events into GuiSystem's Post calls and carries clipboard text between the desktop
 * and the GUI. Post handles one event at a time, setting the modifiers before the mouse button or
 * key they belong to. The text last exchanged in either direction is kept in shared_, so
 * ShareClipboard writes to the desktop only when the GUI's text has changed since.
 */
#include "backends/sdl/GuiInput.h"

#include "platform/gui/GuiSystem.h"

#include <SDL.h>

namespace Engine::Sdl
{

KeyCode KeyCodeOf(int sdlKey) noexcept
{
    // Printable keys, Backspace, Tab, Return, Escape and Delete carry their character code in both.
    if ((sdlKey >= SDLK_a && sdlKey <= SDLK_z) || (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) || sdlKey == SDLK_BACKSPACE ||
        sdlKey == SDLK_TAB || sdlKey == SDLK_RETURN || sdlKey == SDLK_ESCAPE || sdlKey == SDLK_SPACE ||
        sdlKey == SDLK_DELETE)
        return static_cast<KeyCode>(sdlKey);
    // Both sets number F1 to F12 without gaps, so the offset carries over: SDLK_F3 is two past
    // SDLK_F1 and becomes two past KeyCode::F1.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey)
    {
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    default:
        return KeyCode::None;
    }
}

namespace
{
int GuiButtonOf(Uint8 button)
{
    // SDL counts left, middle, right as 1, 2, 3, while the GUI gets left 0, right 1, middle 2. A
    // button that is neither right nor middle is posted as 0.
    return button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : 0;
}

void SetModifiersFrom(GuiSystem& gui, Uint16 mod)
{
    // The Command key of a Mac keyboard is the Control of the shortcuts.
    gui.SetModifiers((mod & KMOD_SHIFT) != 0, (mod & (KMOD_CTRL | KMOD_GUI)) != 0, (mod & KMOD_ALT) != 0);
}
} // namespace

void GuiInput::Post(const SDL_Event& event, GuiSystem& gui, bool mouse, Vector2 scale)
{
    const auto at = [&](int x, int y)
    { return Vector2(static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y); };
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        if (mouse)
            gui.PostMouseMove(at(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!mouse)
            break;
        // SDL's mouse button events carry no modifiers, so the current keyboard state stands in;
        // key events bring their own.
        SetModifiersFrom(gui, static_cast<Uint16>(SDL_GetModState()));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            gui.PostMouseDown(at(event.button.x, event.button.y), GuiButtonOf(event.button.button));
        else
            gui.PostMouseUp(at(event.button.x, event.button.y), GuiButtonOf(event.button.button));
        break;
    case SDL_MOUSEWHEEL:
    {
        if (!mouse)
            break;
        // SDL counts a wheel turned away from the user as up; the GUI scrolls down for a positive y.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // An unflipped wheel with preciseY 1 posts y -1; the same value from a flipped one posts
        // 1.
        gui.PostScrollWheel(at(event.wheel.mouseX, event.wheel.mouseY),
                            Vector2(event.wheel.preciseX * flip, -event.wheel.preciseY * flip));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const KeyCode key = KeyCodeOf(event.key.keysym.sym);
        // A key the GUI does not know leaves its modifiers untouched too.
        if (key == KeyCode::None)
            break;
        SetModifiersFrom(gui, event.key.keysym.mod);
        if (event.type == SDL_KEYUP)
        {
            gui.PostKeyUp(key);
            break;
        }
        // The clipboard must be filled before the key goes down below, since that key press is
        // what pastes. Recording the text in shared_ keeps ShareClipboard from sending it straight
        // back to the desktop. SDL hands over its own allocation, which has to go back through
        // SDL_free.
        if (key == KeyCode::V && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && SDL_HasClipboardText())
            if (char* text = SDL_GetClipboardText())
            {
                shared_ = text;
                gui.SetClipboard(text);
                SDL_free(text);
            }
        gui.PostKeyDown(key);
        break;
    }
    case SDL_TEXTINPUT:
        gui.PostText(event.text.text);
        break;
    default:
        break;
    }
}

void GuiInput::ShareClipboard(GuiSystem& gui)
{
    if (gui.Clipboard() == shared_)
        return;
    shared_ = gui.Clipboard();
    SDL_SetClipboardText(shared_.c_str());
}

} // namespace Engine::Sdl
