#pragma once
// Text: a graphic that shows a text (UTF-8), as set.

#include "platform/ui/Graphic.h"

#include <string>

namespace Engine
{

class Text : public Graphic
{
    TARN_OBJECT(Text, Graphic, "HostkitEngine.Text")

public:
    /// Persisted `text`.
    const std::string& GetText() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// The height of a line in the object's local units (persisted `fontSize`, default 14); a render
    /// back end centres the lines in the rectangle and wraps them at its width.
    float FontSize() const noexcept { return fontSize_; }
    void SetFontSize(float size) noexcept { fontSize_ = size; }

private:
    std::string text_;
    float fontSize_ = 14;
};

} // namespace Engine
