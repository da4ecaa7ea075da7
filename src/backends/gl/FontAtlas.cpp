/*
 * Turns a font file into glyph metrics and a bitmap, and text into textured quads. Load fills both
 * once; measuring and layout then only read them. Text is decoded from UTF-8 to code points, each
 * is looked up through GlyphOf, and AppendGlyph emits its quad and moves the pen. Metrics stay in
 * baked pixels, and a caller's size enters through the scale fontSize / BakedPixelHeight, so a
 * size of 24 halves them.
 */
#include "backends/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace Engine::Gl
{

namespace
{
constexpr float BakedPixelHeight = 48;
constexpr int FirstCodePoint = 32;
constexpr int CodePointCount = 224;

// Calls `visit` with each code point of UTF-8 text; a malformed byte reads as U+FFFD.
template <class F> void ForEachCodePoint(std::string_view text, F&& visit)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. Zero
        // marks a byte that cannot lead, such as a continuation byte; like a sequence cut off by
        // the end of the text, it costs one replacement character and one step.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
        {
            visit(U'\uFFFD');
            ++i;
            continue;
        }
        // For 0xC3 0xA9 the mask is 0x7F >> 2 = 0x1F, which leaves 3; the loop then gives (3 << 6)
        // | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        visit(c);
        i += static_cast<std::size_t>(length);
    }
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    ForEachCodePoint(text, [&](char32_t c) { out.push_back(c); });
    return out;
}
} // namespace

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot read the font " + file.string();
        return std::nullopt;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0)
    {
        error = "not a TrueType font: " + file.string();
        return std::nullopt;
    }
    FontAtlas atlas;
    atlas.bitmap_.resize(std::size_t{AtlasSide} * AtlasSide);
    std::vector<stbtt_bakedchar> baked(CodePointCount);
    // stb returns a positive value only when every glyph fitted, so a partly filled atlas is
    // refused too.
    if (stbtt_BakeFontBitmap(data.data(), 0, BakedPixelHeight, atlas.bitmap_.data(), AtlasSide, AtlasSide,
                             FirstCodePoint, CodePointCount, baked.data()) <= 0)
    {
        error = "cannot bake the font " + file.string();
        return std::nullopt;
    }
    for (const stbtt_bakedchar& glyph : baked)
        atlas.glyphs_.push_back({glyph.x0, glyph.y0, glyph.x1, glyph.y1, glyph.xoff, glyph.yoff, glyph.xadvance});
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
    if (stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0)
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Descent is normally negative, so the difference is the full height. With ascent 1900,
    // descent -500 and 2048 units per em, the line is 2400 / 2048 = 1.17 em and the ascent share
    // 0.79. Otherwise the defaults stay and nothing is divided by zero.
    if (ascent > descent)
    {
        const auto height = static_cast<float>(ascent - descent);
        atlas.lineHeightPerEm_ = height * stbtt_ScaleForMappingEmToPixels(&info, 1);
        atlas.ascentShare_ = static_cast<float>(ascent) / height;
        atlas.lineGapShare_ = static_cast<float>(lineGap) / height;
    }
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(char32_t c) const
{
    const bool known = c >= FirstCodePoint && c < FirstCodePoint + CodePointCount;
    // The table starts at code point 32, so 'A' (65) is entry 33.
    return glyphs_[static_cast<std::size_t>((known ? c : U'?') - FirstCodePoint)];
}

float FontAtlas::Advance(char32_t c) const
{
    return GlyphOf(c).xadvance;
}

float FontAtlas::Width(std::u32string_view line) const
{
    float width = 0;
    for (char32_t c : line)
        width += Advance(c);
    return width;
}

float FontAtlas::LineWidth(std::string_view line, float fontSize) const
{
    // Measured in place: layouts measure every word of every pass.
    float width = 0;
    ForEachCodePoint(line, [&](char32_t c) { width += Advance(c); });
    return width * fontSize / BakedPixelHeight;
}

void FontAtlas::AppendLine(std::string_view line, float fontSize, float x, float baseline,
                           std::vector<GlyphQuad>& quads) const
{
    float penX = x;
    ForEachCodePoint(line, [&](char32_t c) { AppendGlyph(c, fontSize / BakedPixelHeight, penX, baseline, quads); });
}

void FontAtlas::AppendLine(std::u32string_view line, float fontSize, float x, float baseline,
                           std::vector<GlyphQuad>& quads) const
{
    float penX = x;
    for (char32_t c : line)
        AppendGlyph(c, fontSize / BakedPixelHeight, penX, baseline, quads);
}

void FontAtlas::AppendGlyph(char32_t c, float scale, float& penX, float baseline, std::vector<GlyphQuad>& quads) const
{
    const Glyph& glyph = GlyphOf(c);
    // A glyph without width gets no quad but still moves the pen. Atlas rows run down while y runs
    // up, so the quad's lower edge y0 is paired with the glyph's last row, y1.
    if (glyph.x1 > glyph.x0)
        quads.push_back({penX + glyph.xoff * scale, baseline - (glyph.yoff + (glyph.y1 - glyph.y0)) * scale,
                         penX + (glyph.xoff + (glyph.x1 - glyph.x0)) * scale, baseline - glyph.yoff * scale,
                         glyph.x0 / float(AtlasSide), glyph.y1 / float(AtlasSide), glyph.x1 / float(AtlasSide),
                         glyph.y0 / float(AtlasSide)});
    penX += glyph.xadvance * scale;
}

void FontAtlas::Layout(std::string_view text, float fontSize, const Rect& rect, std::vector<GlyphQuad>& quads) const
{
    quads.clear();
    // Written as a negation so that NaN is refused along with zero and negatives; the division by
    // scale below needs a positive size.
    if (!(fontSize > 0))
        return;
    const float scale = fontSize / BakedPixelHeight;
    const float maxWidth = rect.width / scale;
    // Lines in baked pixels: split at new lines, wrapped at the last space that keeps them narrow enough.
    std::vector<std::u32string> paragraphs{{}};
    for (char32_t c : DecodeUtf8(text))
        if (c == U'\n')
            paragraphs.emplace_back();
        else
            paragraphs.back().push_back(c);
    std::vector<std::u32string> lines;
    for (const std::u32string& paragraph : paragraphs)
    {
        std::u32string line;
        float width = 0;
        std::size_t lastSpace = std::u32string::npos;
        for (char32_t c : paragraph)
        {
            if (c == U' ')
                lastSpace = line.size();
            line.push_back(c);
            width += Advance(c);
            // With advances of 10 and a limit of 40, "ab cd" passes the limit at 'd': "ab" is
            // stored, the space dropped, and "cd" goes on with width 20. A word with no space
            // before it stays whole and runs past the limit.
            if (width > maxWidth && lastSpace != std::u32string::npos)
            {
                lines.push_back(line.substr(0, lastSpace));
                line.erase(0, lastSpace + 1);
                width = Width(line);
                lastSpace = std::u32string::npos;
            }
        }
        lines.push_back(line);
    }
    const float centreY = rect.y + rect.height * 0.5f;
    // Two lines of size 20 centred on 100 start from 120, with baselines at 104 and 84.
    const float top = centreY + fontSize * static_cast<float>(lines.size()) * 0.5f;
    // The baseline sits about a fifth of the line above the line's bottom.
    for (std::size_t row = 0; row < lines.size(); ++row)
        AppendLine(lines[row], fontSize, rect.x + rect.width * 0.5f - Width(lines[row]) * scale * 0.5f,
                   top - fontSize * (static_cast<float>(row) + 0.8f), quads);
}

} // namespace Engine::Gl
