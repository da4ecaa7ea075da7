// The renderer's flat drawing over the screen, for the GUI back end: blended triangles in screen
// pixels, cut to clip rectangles, textured by engine textures or by the font's atlas.

#include "backends/gl/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace Engine::Gl
{

const FontAtlas* GlRenderer::Font()
{
    if (font_ || fontFailed_)
        return font_ ? &*font_ : nullptr;
    font_ = FontAtlas::Load(files_.font, fontError_);
    fontFailed_ = !font_;
    if (fontFailed_)
        return nullptr;
    // The atlas's alpha goes into the red channel of an RGBA texture.
    std::vector<unsigned char> rgba(font_->Bitmap().size() * 4, 255);
    for (std::size_t i = 0; i < font_->Bitmap().size(); ++i)
        rgba[i * 4] = font_->Bitmap()[i];
    fontTexture_ = GpuTexture{};
    Upload(*fontTexture_, FontAtlas::AtlasSide, FontAtlas::AtlasSide, rgba.data());
    return &*font_;
}

const FontAtlas* GlRenderer::FontToDraw()
{
    const FontAtlas* font = Font();
    if (font == nullptr && !fontError_.empty())
    {
        Log::Error(fontError_ + "; texts are not drawn");
        fontError_.clear();
    }
    return font;
}

void GlRenderer::BeginOverlay()
{
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glViewport(0, 0, screenWidth_, screenHeight_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::ClipOverlay(const std::optional<Rect>& clip)
{
    if (!clip)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels whose centres lie inside; the frame buffer's rows run bottom up.
    const int left = static_cast<int>(std::lround(clip->x)), right = static_cast<int>(std::lround(clip->xMax()));
    const int top = static_cast<int>(std::lround(clip->y)), bottom = static_cast<int>(std::lround(clip->yMax()));
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, screenHeight_ - bottom, std::max(0, right - left), std::max(0, bottom - top));
}

void GlRenderer::DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture, const Color& color)
{
    if (triangles.empty())
        return;
    BindTexture(TextureOf(const_cast<Texture*>(texture)), 0);
    DrawOverlayTriangles(triangles, color, false);
}

void GlRenderer::DrawOverlayText(const std::vector<OverlayVertex>& triangles, const Color& color)
{
    if (triangles.empty() || FontToDraw() == nullptr)
        return;
    BindTexture(*fontTexture_, 0);
    DrawOverlayTriangles(triangles, color, true);
}

void GlRenderer::EndOverlay()
{
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace Engine::Gl
