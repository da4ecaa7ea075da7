#pragma once
// Render helpers: clear instructions for render targets, quads and their immediate-mode drawing,
// full-target blits through a material and screen-size scaling. Every drawing call goes through the
// engine's immediate-mode layer (platform/render/GL.h) and acts on the active render target.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <string>

namespace Tarn::GFX
{

/// Bits of depth buffer of an off-screen target.
enum class DepthBufferSize : std::int32_t
{
    ZERO = 0,
    SIXTEEN = 16,
    TWENTY_FOUR = 24,
};
TARN_ENUM(DepthBufferSize, "Tarn.GFX.DepthBufferSize", ZERO, SIXTEEN, TWENTY_FOUR)

struct ClearInstructions
{
    bool clearDepth = false;
    bool clearColor = false;
    Engine::Color backgroundColor;
    /// The depth written when clearing depth.
    float depth = 1;

    static const ClearInstructions DontClear;
    static const ClearInstructions ToBlack;
    static const ClearInstructions ToWhite;
    static const ClearInstructions OnlyDepth0;
    static const ClearInstructions OnlyDepth1;

    /// Clears the active render target now as the instructions say.
    static void Invoke(const ClearInstructions& instructions);
};

/// Four corners (bottom-left, bottom-right, top-right, top-left) and their texture coordinates.
struct Quad
{
    Engine::Vector3 blPosition, brPosition, trPosition, tlPosition;
    Engine::Vector2 blTexcoord, brTexcoord, trTexcoord, tlTexcoord;

    /// The whole target in the orthographic (0, 0)-(1, 1) space, at depth 0.1.
    static const Quad FullScreen;
};

struct GLUtils
{
    GLUtils() = delete;

    /// The four corners, each after its texture coordinate, into the open primitive.
    static void DrawQuad(const Quad& quad);
    /// Names the target, sets its mip generation, filter and wrap modes, makes it active and clears it.
    static void InitializeRenderTexture(Engine::RenderTexture& target, std::string name, bool generateMipMaps,
                                        Engine::FilterMode filterMode, Engine::TextureWrapMode wrapMode,
                                        const ClearInstructions& instructions);
    /// Makes the target active and clears it.
    static void ClearTarget(Engine::RenderTexture& target, const ClearInstructions& instructions);
    static void ClearWithMaterial(Engine::RenderTexture& target, Engine::Material& material, int pass);
    /// Makes `source` active and reads the pixels of `sampleRect` into `destination` at (destX, destY).
    static void CopyBufferToTexture(Engine::RenderTexture& source, Engine::Texture2D& destination,
                                    const Engine::Rect& sampleRect, int destX, int destY, bool recalculateMipMaps);
};

struct Blit
{
    Blit() = delete;

    /// Draws the quad into the target through the material's pass, in the orthographic 0-1 space.
    static void OrthoQuad(Engine::RenderTexture& target, const Quad& quad, Engine::Material& material,
                          int materialPass);
    /// The same with `matrix` as the projection.
    static void QuadWithPerspective(Engine::RenderTexture& target, const Quad& quad, const Engine::Matrix4x4& matrix,
                                    Engine::Material& material, int materialPass);
};

struct ScreenUtils
{
    ScreenUtils() = delete;

    /// The screen's size in pixels times `scale`, rounded to the nearest integer.
    static int GetScaledWidth(float scale);
    static int GetScaledHeight(float scale);
};

} // namespace Tarn::GFX
