/*
 * Clears render targets and draws textured quads into them with immediate-mode calls. Both Blit
 * methods share one drawing routine and differ only in the projection they load, and clearing with
 * a material is simply a full-screen blit. State passes between the calls through the active
 * render target: helpers that take a target make it active and do not restore the previous one, so
 * callers that need the old target must set it again.
 */
#include "graphics/RenderHelpers.h"

#include "platform/math/Mathf.h"
#include "platform/render/GL.h"
#include "platform/world/Headset.h"

namespace Tarn::GFX
{

using Engine::Color;
using Engine::GL;

const ClearInstructions ClearInstructions::DontClear{false, false, Color::Clear(), 1};
const ClearInstructions ClearInstructions::ToBlack{true, true, Color::Black(), 1};
const ClearInstructions ClearInstructions::ToWhite{true, true, Color::White(), 1};
// Here the colour is only a placeholder, because clearColor is false. The last value is the depth
// to write, 0 in this one and 1 in the next.
const ClearInstructions ClearInstructions::OnlyDepth0{true, false, Color::Clear(), 0};
const ClearInstructions ClearInstructions::OnlyDepth1{true, false, Color::Clear(), 1};

// Each texture coordinate equals the x and y of its corner, so the texture covers the target
// exactly once, without flipping.
const Quad Quad::FullScreen{{0, 0, 0.1f}, {1, 0, 0.1f}, {1, 1, 0.1f}, {0, 1, 0.1f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};

void ClearInstructions::Invoke(const ClearInstructions& instructions)
{
    GL::Clear(instructions.clearDepth, instructions.clearColor, instructions.backgroundColor, instructions.depth);
}

void GLUtils::DrawQuad(const Quad& quad)
{
    const auto corner = [](const Engine::Vector2& texcoord, const Engine::Vector3& position)
    {
        // The coordinate is sent before the position because immediate mode attaches the current
        // texture coordinate to the vertex that follows.
        GL::TexCoord2(texcoord.x, texcoord.y);
        GL::Vertex3(position.x, position.y, position.z);
    };
    // The corners go round the edge of the quad. Swapping two neighbours would make the outline
    // cross itself. The caller must already have opened a Quads primitive.
    corner(quad.blTexcoord, quad.blPosition);
    corner(quad.brTexcoord, quad.brPosition);
    corner(quad.trTexcoord, quad.trPosition);
    corner(quad.tlTexcoord, quad.tlPosition);
}

void GLUtils::InitializeRenderTexture(Engine::RenderTexture& target, std::string name, bool generateMipMaps,
                                      Engine::FilterMode filterMode, Engine::TextureWrapMode wrapMode,
                                      const ClearInstructions& instructions)
{
    target.SetName(std::move(name));
    target.SetGeneratesMips(generateMipMaps);
    target.SetFilterMode(filterMode);
    target.SetWrapMode(wrapMode);
    ClearTarget(target, instructions);
}

void GLUtils::ClearTarget(Engine::RenderTexture& target, const ClearInstructions& instructions)
{
    Engine::RenderTexture::SetActive(&target);
    ClearInstructions::Invoke(instructions);
}

void GLUtils::ClearWithMaterial(Engine::RenderTexture& target, Engine::Material& material, int pass)
{
    Blit::OrthoQuad(target, Quad::FullScreen, material, pass);
}

void GLUtils::CopyBufferToTexture(Engine::RenderTexture& source, Engine::Texture2D& destination,
                                  const Engine::Rect& sampleRect, int destX, int destY, bool)
{
    // Mip levels are a real renderer's concern; the stand-in has none to recalculate.
    Engine::RenderTexture::SetActive(&source);
    // ReadPixels takes its pixels from the active render target, which is why the source was made
    // active first.
    destination.ReadPixels(sampleRect, destX, destY);
}

namespace
{
// A null projection selects the orthographic 0 to 1 space; otherwise the given matrix is loaded.
void DrawQuadWithProjection(Engine::RenderTexture& target, const Quad& quad, const Engine::Matrix4x4* projection,
                            Engine::Material& material, int materialPass)
{
    Engine::RenderTexture::SetActive(&target);
    // Pushed here and popped at the end, so the projection loaded for this quad does not stay in
    // force for later drawing.
    GL::PushMatrix();
    if (projection != nullptr)
        GL::LoadProjectionMatrix(*projection);
    else
        GL::LoadOrtho();
    // The pass is set before the primitive is opened, so that the quad's vertices are drawn with
    // it.
    material.SetPass(materialPass);
    GL::Begin(Engine::GLMode::Quads);
    GLUtils::DrawQuad(quad);
    GL::End();
    GL::PopMatrix();
}
} // namespace

void Blit::OrthoQuad(Engine::RenderTexture& target, const Quad& quad, Engine::Material& material, int materialPass)
{
    DrawQuadWithProjection(target, quad, nullptr, material, materialPass);
}

void Blit::QuadWithPerspective(Engine::RenderTexture& target, const Quad& quad, const Engine::Matrix4x4& matrix,
                               Engine::Material& material, int materialPass)
{
    DrawQuadWithProjection(target, quad, &matrix, material, materialPass);
}

int ScreenUtils::GetScaledWidth(float scale)
{
    // A width of 1366 at scale 0.3 is 409.8, which gives 410. Nothing limits the result, so a
    // scale of 0 gives 0.
    return Engine::Mathf::RoundToInt(static_cast<float>(Engine::Screen::Width()) * scale);
}

int ScreenUtils::GetScaledHeight(float scale)
{
    return Engine::Mathf::RoundToInt(static_cast<float>(Engine::Screen::Height()) * scale);
}

} // namespace Tarn::GFX
