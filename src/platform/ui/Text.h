#pragma once
// Text: a graphic that shows a text (UTF-8), as set. A UTF-16 text (a typewriter counts its
// characters in UTF-16 units) is shown in its UTF-8 form; half a character is not shown.

#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace Engine
{

class Text : public Graphic
{
    TARN_OBJECT(Text, Graphic, "HostkitEngine.Text")

public:
    /// Persisted `text`.
    const std::string& GetText() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Shows the UTF-8 form of `text`, leaving out a surrogate without its partner. Reuses the
    /// widget's text storage, so showing texts of a known size allocates nothing.
    void SetText(std::u16string_view text);
    /// The height of a line in the object's local units (persisted `fontSize`, default 14); a render
    /// back end centres the lines in the rectangle and wraps them at its width.
    float FontSize() const noexcept { return fontSize_; }
    void SetFontSize(float size) noexcept { fontSize_ = size; }

private:
    std::string text_;
    float fontSize_ = 14;
};

} // namespace Engine
