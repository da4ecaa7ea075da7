#pragma once
// The commands the GUI sends as ValidateCommand / ExecuteCommand events, and the key shortcuts that
// send them.

#include "platform/gui/GuiEvent.h"

#include <string_view>

namespace Engine::GuiCommands
{

inline constexpr std::string_view SelectAll = "SelectAll";
inline constexpr std::string_view Copy = "Copy";
inline constexpr std::string_view Cut = "Cut";
inline constexpr std::string_view Paste = "Paste";
inline constexpr std::string_view Delete = "Delete";
inline constexpr std::string_view SoftDelete = "SoftDelete";
inline constexpr std::string_view Duplicate = "Duplicate";
inline constexpr std::string_view FrameSelected = "FrameSelected";
inline constexpr std::string_view Undo = "Undo";
inline constexpr std::string_view Redo = "Redo";

/// The command of a shortcut, or an empty view: Control+A SelectAll, Control+C Copy, Control+X Cut,
/// Control+V Paste, Control+D Duplicate, Control+Z Undo, Control+Y and Control+Shift+Z Redo, Delete
/// Delete, Shift+Delete SoftDelete, F FrameSelected.
std::string_view ForShortcut(KeyCode key, bool control, bool shift) noexcept;

} // namespace Engine::GuiCommands
