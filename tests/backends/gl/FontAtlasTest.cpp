// Text layout with the baked font: centred, wrapped between words, and fonts that cannot be read.

#include "backends/gl/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
using Engine::Gl::FontAtlas;

// The tests that load this font need DejaVu Sans installed at this absolute path; without it the
// load assertion stops the test before `font` is dereferenced.
const std::filesystem::path DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontAtlasTest, LinesAreCentredInTheRectangleAndWrappedBetweenWords)
{
    std::string error;
    const auto font = FontAtlas::Load(DejaVu, error);
    ASSERT_TRUE(font) << error;
    std::vector<Engine::Gl::GlyphQuad> quads;
    font->Layout("Hi there", 20, Engine::Rect(-100, -50, 200, 100), quads);
    ASSERT_EQ(quads.size(), 7u) << "a space draws nothing";
    const auto left =
        std::min_element(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
    // The rectangle runs from -100 to 100, so its middle is x = 0 and the outer edges of a centred
    // line cancel out when added.
    EXPECT_NEAR(left->x0 + quads.back().x1, 0, 3) << "centred across";
    EXPECT_GT(quads.front().y1, 0);
    EXPECT_LT(quads.front().y0, 0) << "the line sits across the middle";

    font->Layout("one two three four", 20, Engine::Rect(0, 0, 60, 200), quads);
    std::set<float> baselines;
    // Letters on one line differ in height, so their edges are rounded to steps of 20, the font
    // size, before being counted as lines.
    for (const auto& quad : quads)
        baselines.insert(std::round(quad.y0 / 20));
    EXPECT_GE(baselines.size(), 3u) << "wrapped into lines";

    // Nine bytes of UTF-8 make five characters, one of them a space. Getting exactly four quads
    // also shows that Layout replaces what the vector held from the call before.
    font->Layout("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 20, Engine::Rect(0, 0, 200, 50), quads);
    EXPECT_EQ(quads.size(), 4u) << "Latin-1 letters and '?' for the euro sign";
}

TEST(FontAtlasTest, AFontThatCannotBeReadSaysWhy)
{
    std::string error;
    EXPECT_FALSE(FontAtlas::Load("/no/such/font.ttf", error));
    EXPECT_EQ(error, "cannot read the font /no/such/font.ttf");
    EXPECT_FALSE(FontAtlas::Load(std::filesystem::path(CORVALE_TEST_DATA) / "render-scene/project.json", error));
    EXPECT_TRUE(error.starts_with("not a TrueType font")) << error;
}

} // namespace
