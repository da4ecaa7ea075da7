#pragma once
// FontMetrics: the GUI's text measure (TextMetrics) with the renderer's font, which the GUI back end
// installs while it draws, so that layouts fit the text it shows. A font size is the design size in
// pixels per em (0: the GUI's default, 13); a line is the font's ascent less its descent plus its line
// gap, rounded up to whole pixels, so that lines sit on pixel rows.

#include "backends/gl/FontAtlas.h"
#include "platform/gui/GuiStyle.h"

namespace Engine::GuiBackend
{

class FontMetrics final : public TextMetrics
{
public:
    explicit FontMetrics(const Gl::FontAtlas& font) : font_(font) {}

    float LineWidth(std::string_view line, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    /// The height of the glyphs' box (ascent less descent) in pixels, as the atlas sizes fonts.
    float GlyphHeight(int fontSize) const;
    /// How far below a line's top its baseline lies.
    float Baseline(int fontSize) const;
    const Gl::FontAtlas& Font() const noexcept { return font_; }

private:
    const Gl::FontAtlas& font_;
};

} // namespace Engine::GuiBackend
