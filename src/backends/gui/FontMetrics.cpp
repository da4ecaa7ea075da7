#include "backends/gui/FontMetrics.h"

#include <cmath>

namespace Engine::GuiBackend
{

namespace
{
float EmOf(int fontSize)
{
    return static_cast<float>(fontSize > 0 ? fontSize : MonospaceMetrics::DefaultFontSize);
}
} // namespace

float FontMetrics::GlyphHeight(int fontSize) const
{
    return EmOf(fontSize) * font_.LineHeightPerEm();
}

float FontMetrics::LineWidth(std::string_view line, int fontSize) const
{
    return font_.LineWidth(line, GlyphHeight(fontSize));
}

float FontMetrics::LineHeight(int fontSize) const
{
    return std::ceil(GlyphHeight(fontSize) * (1 + font_.LineGapShare()));
}

float FontMetrics::Baseline(int fontSize) const
{
    // The glyph box sits in the middle of the line, the rounding shared above and below.
    const float glyphs = GlyphHeight(fontSize);
    return (LineHeight(fontSize) - glyphs) / 2 + glyphs * font_.AscentShare();
}

} // namespace Engine::GuiBackend
