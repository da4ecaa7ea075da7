#pragma once
// Sprite: a picture for image widgets (data asset "HostkitEngine.Sprite"): a region of a texture.
// Persisted `texture` (a reference), `rect` (the region in the texture's pixels) and `border` (left,
// bottom, right, top, in pixels: the edges a sliced image keeps unstretched).

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture.h"

namespace Engine
{

class Sprite : public Object
{
    TARN_OBJECT(Sprite, Object, "HostkitEngine.Sprite")

public:
    Sprite() = default;
    /// A sprite over the whole texture.
    explicit Sprite(Texture2D& texture);

    Texture2D* GetTexture() const noexcept { return texture_.GetIfPresent(); }
    Rect GetRect() const noexcept { return rect_; }
    Vector4 Border() const noexcept { return border_; }
    void SetBorder(const Vector4& border) noexcept { border_ = border; }

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector4 border_;
};

} // namespace Engine
