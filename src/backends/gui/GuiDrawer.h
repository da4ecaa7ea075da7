#pragma once
// GuiDrawer: draws the commands a GUI pass recorded (GuiDrawList) over the renderer's screen, in their
// order: style backgrounds stretched with their borders kept, textures, one-pixel lines, and text laid
// out line by line as the GUI measured it (the same line breaks, with the font's metrics), aligned in
// its rectangle and cut to it when the style clips. Clip rectangles nest. Commands of the same texture
// and colour go to the driver together.

#include "backends/gl/GlRenderer.h"
#include "backends/gui/FontMetrics.h"
#include "platform/gui/GuiDrawList.h"

#include <optional>
#include <vector>

namespace Engine::GuiBackend
{

class GuiDrawer
{
public:
    /// Bakes the renderer's font; without one texts are not drawn (logged at the first) and the
    /// metrics are none.
    explicit GuiDrawer(Gl::GlRenderer& renderer);

    void Draw(const GuiDrawList& list);
    /// The measure of the font the texts are drawn with, or null.
    const FontMetrics* Metrics() const noexcept { return metrics_ ? &*metrics_ : nullptr; }

private:
    /// Starts collecting triangles of `texture` (or text) in `color`, drawing what was collected
    /// before when it differs.
    void Use(const Texture* texture, bool text, const Color& color);
    void Flush();
    void SetClip();
    void AddQuad(const Rect& rect, const Rect& uv);
    void AddBox(const DrawCommand& command);
    void AddLine(const DrawCommand& command);
    void AddText(const DrawCommand& command, std::string_view text);

    Gl::GlRenderer& renderer_;
    std::optional<FontMetrics> metrics_;
    std::vector<Rect> clips_;
    std::vector<Gl::OverlayVertex> triangles_;
    std::vector<Gl::GlyphQuad> glyphs_;
    const Texture* texture_ = nullptr;
    bool text_ = false;
    Color color_;
};

} // namespace Engine::GuiBackend
