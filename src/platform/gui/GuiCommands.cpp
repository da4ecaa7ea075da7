/*
 * Turns a key and its modifiers into a command name by a stateless lookup, Control combinations
 * first; an empty view means no command.
 */
#include "platform/gui/GuiCommands.h"

namespace Engine::GuiCommands
{

std::string_view ForShortcut(KeyCode key, bool control, bool shift) noexcept
{
    if (control)
    {
        switch (key)
        {
        case KeyCode::A:
            return SelectAll;
        case KeyCode::C:
            return Copy;
        case KeyCode::X:
            return Cut;
        case KeyCode::V:
            return Paste;
        case KeyCode::D:
            return Duplicate;
        case KeyCode::Z:
            return shift ? Redo : Undo;
        case KeyCode::Y:
            return Redo;
        default:
            // Control with any other key stops here, so Control+F gives no FrameSelected and
            // Control+Delete no Delete.
            return {};
        }
    }
    if (key == KeyCode::Delete)
        return shift ? SoftDelete : Delete;
    if (key == KeyCode::F && !shift)
        return FrameSelected;
    return {};
}

} // namespace Engine::GuiCommands
