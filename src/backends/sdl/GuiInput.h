#pragma once
// GuiInput: a window's mouse, wheel, keys and typed text as input of the immediate-mode GUI
// (GuiSystem's Post functions, positions in the GUI's screen pixels). Shortcuts become the GUI's
// commands there (Control+C "Copy", Control+V "Paste", Control+A "SelectAll", Delete "Delete", ...;
// GuiCommands.h); the desktop's clipboard is the GUI's: it is read before a paste and takes what the
// GUI copied.

#include "platform/gui/GuiEvent.h"
#include "platform/math/Vector.h"

#include <string>

union SDL_Event;

namespace Engine
{
class GuiSystem;
}

namespace Engine::Sdl
{

/// The GUI's key for an SDL key code (SDL_Keycode), None for keys the GUI does not know.
KeyCode KeyCodeOf(int sdlKey) noexcept;

class GuiInput
{
public:
    /// Posts a key, text or (with `mouse`) a mouse or wheel event; others are left alone. Window
    /// coordinates are multiplied by `scale` into the GUI's pixels.
    void Post(const SDL_Event& event, GuiSystem& gui, bool mouse, Vector2 scale);
    /// Puts what the GUI copied since the last call on the desktop's clipboard.
    void ShareClipboard(GuiSystem& gui);

private:
    std::string shared_;
};

} // namespace Engine::Sdl
