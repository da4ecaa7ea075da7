#pragma once
// What a GUI pass draws, as a list of commands in screen pixels (y down) that the window back end
// draws in order and tests inspect. The list of a pass holds the code outside windows first, then
// every window from back to front.
//
// Lists keep their memory between passes, so a warm pass records without allocating.

#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Texture;

enum class DrawKind : std::uint8_t
{
    /// A style's background: `texture` stretched over `rect`, its `border` kept, tinted by `color`.
    Box,
    /// `text` inside `rect` with `alignment`, wrapped when `wordWrap`, cut at `rect` when `clip`.
    Text,
    /// A one-pixel line from `from` to `to` in `color`.
    Line,
    /// `texture` stretched over `rect`, tinted by `color`.
    Texture,
    /// Drawing after this is cut to `rect` (within the enclosing clip) until the matching PopClip.
    PushClip,
    PopClip,
};

struct DrawCommand
{
    DrawKind kind = DrawKind::Box;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool clip = false;
    int fontSize = 0;
    /// The GUI matrix's scale when the command was recorded (text scales with it).
    float scale = 1.0f;
    Rect rect;
    Color color;
    RectOffset border;
    Vector2 from;
    Vector2 to;
    /// Valid until the end of the frame.
    const Texture* texture = nullptr;
    std::uint32_t textStart = 0;
    std::uint32_t textLength = 0;
};

class GuiDrawList
{
public:
    void Clear() noexcept
    {
        commands_.clear();
        text_.clear();
    }
    DrawCommand& Add(DrawKind kind)
    {
        DrawCommand& command = commands_.emplace_back();
        command.kind = kind;
        return command;
    }
    /// Keeps a copy of `text` for `command`.
    void SetText(DrawCommand& command, std::string_view text);
    /// Appends every command of `other`.
    void Append(const GuiDrawList& other);

    const std::vector<DrawCommand>& Commands() const noexcept { return commands_; }
    std::string_view TextOf(const DrawCommand& command) const noexcept
    {
        return std::string_view(text_).substr(command.textStart, command.textLength);
    }
    /// The commands of one kind, in order (for tests).
    std::vector<const DrawCommand*> OfKind(DrawKind kind) const;
    /// The first text command whose text is `text`, or null (for tests).
    const DrawCommand* FindText(std::string_view text) const noexcept;

private:
    std::vector<DrawCommand> commands_;
    std::string text_;
};

} // namespace Engine
