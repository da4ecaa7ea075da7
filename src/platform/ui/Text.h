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

private:
    std::string text_;
};

} // namespace Engine
