#pragma once
// RawImage: a graphic that shows a texture directly (a video frame, a logo). Its colour, alpha
// included, is stored as given, without clamping.

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace Engine
{

class RawImage : public Graphic
{
    TARN_OBJECT(RawImage, Graphic, "HostkitEngine.RawImage")

public:
    /// Persisted `texture`; none shows a plain rectangle of the colour.
    Texture* GetTexture() const noexcept { return texture_.GetIfPresent(); }
    void SetTexture(Texture* texture) { texture_ = texture; }
    /// The part of the texture shown, in texture coordinates (persisted `uvRect`, default the whole).
    Rect UVRect() const noexcept { return uvRect_; }
    void SetUVRect(const Rect& rect) noexcept { uvRect_ = rect; }

private:
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace Engine
