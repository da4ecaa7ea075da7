#pragma once
// FontAtlas: one TrueType font baked with stb_truetype into an alpha bitmap (Latin-1, code points 32 to
// 255; others show as '?'), and the layout of a text into glyph quads: lines split at new lines and
// wrapped between words at a width, centred on both axes in a rectangle, one line per font size. Single
// lines can be measured and laid out at a pen position too (the GUI back end places its own lines).
//
// Sizes are line heights in pixels: the font's ascent less its descent.

#include "platform/math/Rect.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Gl
{

/// A glyph's rectangle in layout units (y up) and its place in the atlas (0 to 1, t down).
struct GlyphQuad
{
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

class FontAtlas
{
public:
    static constexpr int AtlasSide = 1024;

    /// The font baked, or none with `error` saying what is wrong.
    static std::optional<FontAtlas> Load(const std::filesystem::path& file, std::string& error);

    /// Alpha values, AtlasSide x AtlasSide, rows top to bottom.
    const std::vector<unsigned char>& Bitmap() const noexcept { return bitmap_; }

    /// Quads for `text` with lines `fontSize` high, laid out in `rect`.
    void Layout(std::string_view text, float fontSize, const Rect& rect, std::vector<GlyphQuad>& quads) const;

    /// The width of one line of UTF-8 text (no line breaks) at a line height of `fontSize`.
    float LineWidth(std::string_view line, float fontSize) const;
    /// Appends the quads of one line of UTF-8 text whose pen starts at `x` on `baseline` (y up).
    void AppendLine(std::string_view line, float fontSize, float x, float baseline,
                    std::vector<GlyphQuad>& quads) const;

    /// The line height of a font size given in ems (the design size): ascent less descent per em.
    float LineHeightPerEm() const noexcept { return lineHeightPerEm_; }
    /// The part of a line above the baseline, and the gap the font asks between lines, as shares of
    /// the line height.
    float AscentShare() const noexcept { return ascentShare_; }
    float LineGapShare() const noexcept { return lineGapShare_; }

private:
    struct Glyph
    {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    float Advance(char32_t c) const;
    float Width(std::u32string_view line) const;
    const Glyph& GlyphOf(char32_t c) const;
    void AppendLine(std::u32string_view line, float fontSize, float x, float baseline,
                    std::vector<GlyphQuad>& quads) const;
    /// The glyph's quad at the pen, which moves on by its advance; `scale` is from baked pixels.
    void AppendGlyph(char32_t c, float scale, float& penX, float baseline, std::vector<GlyphQuad>& quads) const;

    std::vector<unsigned char> bitmap_;
    std::vector<Glyph> glyphs_;
    float lineHeightPerEm_ = 1;
    float ascentShare_ = 0.8f;
    float lineGapShare_ = 0;
};

} // namespace Engine::Gl
