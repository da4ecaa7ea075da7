/*
 * Turns a recorded list of GUI commands into triangles and passes them to the renderer's overlay.
 * Draw walks the list once; the Add methods append to one shared triangle buffer, and Flush sends
 * it with the current texture, text flag and colour. Whatever changes how collected triangles
 * would be drawn, a new state in Use or a new clip, has to flush first. Order on the screen
 * therefore follows the order of the commands.
 */
#include "backends/gui/GuiDrawer.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine::GuiBackend
{

namespace
{
// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give left 20 and width max(0, 10 - 20) = 0.
Rect OverlapOf(const Rect& a, const Rect& b)
{
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return Rect(left, top, std::max(0.0f, std::min(a.xMax(), b.xMax()) - left),
                std::max(0.0f, std::min(a.yMax(), b.yMax()) - top));
}

// An anchor that is neither left nor right is centred across, and one neither upper nor lower is
// centred down; AddText relies on this for its last case.
bool IsLeft(TextAnchor anchor)
{
    return anchor == TextAnchor::UpperLeft || anchor == TextAnchor::MiddleLeft || anchor == TextAnchor::LowerLeft;
}

bool IsRight(TextAnchor anchor)
{
    return anchor == TextAnchor::UpperRight || anchor == TextAnchor::MiddleRight || anchor == TextAnchor::LowerRight;
}

bool IsUpper(TextAnchor anchor)
{
    return anchor == TextAnchor::UpperLeft || anchor == TextAnchor::UpperCenter || anchor == TextAnchor::UpperRight;
}

bool IsLower(TextAnchor anchor)
{
    return anchor == TextAnchor::LowerLeft || anchor == TextAnchor::LowerCenter || anchor == TextAnchor::LowerRight;
}
} // namespace

GuiDrawer::GuiDrawer(Gl::GlRenderer& renderer) : renderer_(renderer)
{
    // FontMetrics keeps a reference to the font, so the renderer's font must outlive this drawer.
    if (const Gl::FontAtlas* font = renderer.Font())
        metrics_.emplace(*font);
}

void GuiDrawer::Draw(const GuiDrawList& list)
{
    renderer_.BeginOverlay();
    // Clips left open by an earlier list must not cut this one; with the stack empty, SetClip
    // lifts the clip.
    clips_.clear();
    SetClip();
    for (const DrawCommand& command : list.Commands())
        switch (command.kind)
        {
        case DrawKind::PushClip:
            // What was collected so far belongs to the old clip, so it is drawn before the clip
            // changes.
            Flush();
            // Stores the overlap with the clip around it, so the top entry alone is the whole clip
            // and a pop brings back the outer one unchanged.
            clips_.push_back(clips_.empty() ? command.rect : OverlapOf(clips_.back(), command.rect));
            SetClip();
            break;
        case DrawKind::PopClip:
            Flush();
            // A pop without a push is ignored.
            if (!clips_.empty())
                clips_.pop_back();
            SetClip();
            break;
        case DrawKind::Box:
            AddBox(command);
            break;
        case DrawKind::Texture:
            Use(command.texture, false, command.color);
            AddQuad(command.rect, Rect(0, 0, 1, 1));
            break;
        case DrawKind::Line:
            AddLine(command);
            break;
        case DrawKind::Text:
            AddText(command, list.TextOf(command));
            break;
        }
    // The last batch has no later command to push it out, and it must go before the overlay ends.
    Flush();
    renderer_.EndOverlay();
}

void GuiDrawer::SetClip()
{
    renderer_.ClipOverlay(clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()));
}

void GuiDrawer::Use(const Texture* texture, bool text, const Color& color)
{
    if (texture == texture_ && text == text_ && color == color_)
        return;
    // Before the assignments, because Flush draws with the old texture_, text_ and color_.
    Flush();
    texture_ = texture;
    text_ = text;
    color_ = color;
}

void GuiDrawer::Flush()
{
    // Commands that add nothing, such as empty rectangles, cost no draw call.
    if (triangles_.empty())
        return;
    if (text_)
        renderer_.DrawOverlayText(triangles_, color_);
    else
        renderer_.DrawOverlay(triangles_, texture_, color_);
    triangles_.clear();
}

void GuiDrawer::AddQuad(const Rect& rect, const Rect& uv)
{
    // Written as negations so that NaN sizes are refused along with zero and negative ones.
    if (!(rect.width > 0) || !(rect.height > 0))
        return;
    // Texture coordinates run upward: the rectangle's top takes the region's top (v + height).
    const Gl::OverlayVertex topLeft{rect.x, rect.y, uv.x, uv.y + uv.height};
    const Gl::OverlayVertex topRight{rect.xMax(), rect.y, uv.x + uv.width, uv.y + uv.height};
    const Gl::OverlayVertex bottomRight{rect.xMax(), rect.yMax(), uv.x + uv.width, uv.y};
    const Gl::OverlayVertex bottomLeft{rect.x, rect.yMax(), uv.x, uv.y};
    triangles_.insert(triangles_.end(), {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

// Draws the box as a grid of nine quads: corners keep their border size, edges stretch one way and
// the centre both ways. With a 32 pixel wide texture, borders of 10 and scale 1, a box 100 wide at
// x 0 has columns at 0, 10, 90 and 100, which take u 0, 0.3125, 0.6875 and 1.
void GuiDrawer::AddBox(const DrawCommand& command)
{
    Use(command.texture, false, command.color);
    const Rect& r = command.rect;
    const float textureWidth = command.texture != nullptr ? static_cast<float>(command.texture->Width()) : 1;
    const float textureHeight = command.texture != nullptr ? static_cast<float>(command.texture->Height()) : 1;
    // Borders in screen pixels (scaled with the GUI), shrunk together when the box is smaller than
    // both; in the texture, at most half of it each.
    const auto edges = [](float first, float second, float room)
    {
        // Borders of 30 and 30 in a room of 40 are scaled by 40 / 60 to 20 each, so the columns
        // meet and do not cross. The second test avoids dividing by zero.
        const float scale = first + second > room && first + second > 0 ? room / (first + second) : 1;
        return std::pair(first * scale, second * scale);
    };
    const auto [left, right] = edges(static_cast<float>(command.border.left) * command.scale,
                                     static_cast<float>(command.border.right) * command.scale, r.width);
    const auto [top, bottom] = edges(static_cast<float>(command.border.top) * command.scale,
                                     static_cast<float>(command.border.bottom) * command.scale, r.height);
    const auto share = [](int border, float size) { return std::min(static_cast<float>(border) / size, 0.5f); };
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + top, r.yMax() - bottom, r.yMax()};
    const float us[4] = {0, share(command.border.left, textureWidth), 1 - share(command.border.right, textureWidth), 1};
    // Down the screen is down the texture: v falls from 1 at the top.
    const float vs[4] = {1, 1 - share(command.border.top, textureHeight), share(command.border.bottom, textureHeight),
                         0};
    // Cells without a size, as with no border on a side, are dropped by AddQuad.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            AddQuad(Rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]),
                    Rect(us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]));
}

void GuiDrawer::AddLine(const DrawCommand& command)
{
    Use(nullptr, false, command.color);
    // A pixel wide, through the centres of the pixels the end points lie in, so that a straight line
    // covers one row or column of pixels.
    const auto centre = [](Vector2 p) { return Vector2(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f); };
    // From (10.2, 5.7) to (20.9, 5.1) becomes (10.5, 5.5) to (20.5, 5.5): level, since both ends
    // lie in pixel row 5.
    const Vector2 from = centre(command.from), to = centre(command.to);
    const Vector2 along = to - from;
    const float length = along.Magnitude();
    // Both ends in one pixel leave no direction to widen along, and the division below would be by
    // zero.
    if (!(length > 0))
        return;
    // Half a pixel at right angles to the line; added on one side and taken off on the other, it
    // makes the width one. In the example above, y runs from 5 to 6.
    const Vector2 across = Vector2(-along.y, along.x) * (0.5f / length);
    const Gl::OverlayVertex a{from.x + across.x, from.y + across.y, 0, 0}, b{to.x + across.x, to.y + across.y, 1, 0},
        c{to.x - across.x, to.y - across.y, 1, 1}, d{from.x - across.x, from.y - across.y, 0, 1};
    triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
}

// Lays the text out into glyph boxes line by line, then cuts each box to the rectangle and appends
// it as two triangles.
void GuiDrawer::AddText(const DrawCommand& command, std::string_view text)
{
    if (!metrics_)
    {
        renderer_.FontToDraw();
        return;
    }
    Use(nullptr, true, command.color);
    const FontMetrics& metrics = *metrics_;
    const float scale = command.scale;
    const Rect& r = command.rect;
    // The lines the GUI measured: its wrap width is in GUI units, before the matrix scales them.
    const float wrapWidth = command.wordWrap ? r.width / scale : 0;
    const float lineHeight = metrics.LineHeight(command.fontSize) * scale;
    const float glyphHeight = metrics.GlyphHeight(command.fontSize) * scale;
    const float baseline = metrics.Baseline(command.fontSize) * scale;
    // The height of all lines is needed before the first is placed, for middle and lower
    // alignment. It takes the same text, size and wrap width as ForEachTextLine below, so both
    // must change together. Three lines of 16 in a height of 100 make a block of 48, and middle
    // alignment starts 26 below the top.
    const int lines = CountTextLines(text, command.fontSize, wrapWidth);
    const float block = lineHeight * static_cast<float>(lines);
    float top = IsUpper(command.alignment)   ? r.y
                : IsLower(command.alignment) ? r.yMax() - block
                                             : r.y + (r.height - block) / 2;
    glyphs_.clear();
    ForEachTextLine(text, command.fontSize, wrapWidth,
                    [&](std::string_view line)
                    {
                        const float width = metrics.LineWidth(line, command.fontSize) * scale;
                        const float x = IsLeft(command.alignment)    ? r.x
                                        : IsRight(command.alignment) ? r.xMax() - width
                                                                     : r.x + (r.width - width) / 2;
                        // On whole pixels, which keeps the glyphs sharp. The atlas lays out with y up:
                        // negated here, and back below.
                        metrics.Font().AppendLine(line, glyphHeight, std::round(x), -std::round(top + baseline),
                                                  glyphs_);
                        top += lineHeight;
                    });
    // Without clipping the bounds are far beyond any screen, so the same cutting code runs and
    // takes nothing off.
    const Rect cut = command.clip ? r : Rect(-1e9f, -1e9f, 2e9f, 2e9f);
    for (const Gl::GlyphQuad& glyph : glyphs_)
    {
        // The glyph's box on the screen (y down) and its place in the atlas (t down, which is v).
        float x0 = glyph.x0, x1 = glyph.x1, y0 = -glyph.y1, y1 = -glyph.y0;
        float s0 = glyph.s0, s1 = glyph.s1, t0 = glyph.t1, t1 = glyph.t0;
        // Trims one axis of a glyph and moves its atlas coordinates by the same share, so the
        // visible part is cut, not squeezed. A span of 10 to 20 mapped to 0.2 to 0.4 and cut at 15
        // loses half, leaving 0.2 to 0.3. It also works where the atlas coordinate falls as the
        // screen one rises, because the difference keeps its sign.
        const auto cutSpan = [](float& low, float& high, float& lowAt, float& highAt, float min, float max)
        {
            const float span = high - low;
            if (!(span > 0))
                return;
            const float newLow = std::max(low, min), newHigh = std::min(high, max);
            const float lowShare = (newLow - low) / span, highShare = (high - newHigh) / span;
            const float at = highAt - lowAt;
            lowAt += at * lowShare;
            highAt -= at * highShare;
            low = newLow;
            high = newHigh;
        };
        cutSpan(x0, x1, s0, s1, cut.x, cut.xMax());
        cutSpan(y0, y1, t0, t1, cut.y, cut.yMax());
        // A glyph wholly outside the cut comes back with its ends swapped or equal and is skipped.
        if (!(x1 > x0) || !(y1 > y0))
            continue;
        const Gl::OverlayVertex a{x0, y0, s0, t0}, b{x1, y0, s1, t0}, c{x1, y1, s1, t1}, d{x0, y1, s0, t1};
        triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
    }
}

} // namespace Engine::GuiBackend
