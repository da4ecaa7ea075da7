/*
 * Records draw commands whose strings share one buffer; each command holds an offset and length
 * into it, so merging lists means shifting offsets.
 */
#include "platform/gui/GuiDrawList.h"

namespace Engine
{

void GuiDrawList::SetText(DrawCommand& command, std::string_view text)
{
    // Read before the append, while the buffer's size is still where the new text will start.
    command.textStart = static_cast<std::uint32_t>(text_.size());
    command.textLength = static_cast<std::uint32_t>(text.size());
    text_.append(text);
}

void GuiDrawList::Append(const GuiDrawList& other)
{
    const auto offset = static_cast<std::uint32_t>(text_.size());
    text_.append(other.text_);
    const std::size_t first = commands_.size();
    commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
    // Only the copied commands shift: with 10 characters already here, a textStart of 3 becomes
    // 13.
    for (std::size_t i = first; i < commands_.size(); ++i)
        commands_[i].textStart += offset;
}

// The pointers refer into commands_, so a later Add, Append or Clear can invalidate them.
std::vector<const DrawCommand*> GuiDrawList::OfKind(DrawKind kind) const
{
    std::vector<const DrawCommand*> found;
    for (const DrawCommand& command : commands_)
        if (command.kind == kind)
            found.push_back(&command);
    return found;
}

const DrawCommand* GuiDrawList::FindText(std::string_view text) const noexcept
{
    for (const DrawCommand& command : commands_)
        if (command.kind == DrawKind::Text && TextOf(command) == text)
            return &command;
    return nullptr;
}

} // namespace Engine
