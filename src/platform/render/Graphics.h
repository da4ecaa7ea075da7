#pragma once
// Graphics: the drawing calls the engine offers, recorded instead of drawn.
//
// Blit(source, destination[, material, pass]) copies a texture into a target, through a material's
// pass when one is given. Each blit is recorded twice: as the destination's LastBlit(), and, while a
// camera renders, in that camera's list of the frame (Camera::LastFrameBlits). A record keeps the
// material's values as they were at the blit, so later changes to the material do not show in it.
//
// The stand-in picture (Texture.h): a blit gives the destination the source's texel; through a
// material with its own "_Blend" value and a "_BlendTex" texture (a screen fade), the source's texel
// blended towards that texture's by the blend value, clamped to [0, 1].

#include "platform/core/Object.h"
#include "platform/render/Material.h"

#include <vector>

namespace Engine
{

class Camera;
class Material;
class RenderTexture;
class Texture;

struct BlitRecord
{
    Ref<Texture> source;
    /// Unset for a blit to the screen.
    Ref<RenderTexture> destination;
    /// Unset for a plain copy.
    Ref<Material> material;
    /// The material pass; -1 for every pass.
    int pass = -1;
    /// The material's values at the time of the blit.
    MaterialProperties values;
};

struct Graphics
{
    Graphics() = delete;

    static void Blit(Texture* source, RenderTexture* destination);
    static void Blit(Texture* source, RenderTexture* destination, Material* material, int pass = -1);

    /// Whether off-screen targets can be rendered into (SystemInfo::SupportsRenderTextures).
    static bool SupportsRenderTargets() noexcept;

private:
    friend class Camera;
    /// Where blits of the camera now rendering are listed; null outside a camera's render.
    static std::vector<BlitRecord>*& FrameRecord() noexcept;
};

} // namespace Engine
