#pragma once
// Image: a graphic that shows a sprite. A filled image shows only part of it, by `fillAmount`
// (0 to 1) along its fill method: horizontal, vertical, or radial over a quarter, half or full turn
// (the ring indicators use Radial360).

#include "platform/core/Enum.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <cstdint>

namespace Engine
{

enum class ImageType : std::int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};
TARN_ENUM(ImageType, "HostkitEngine.ImageType", Simple, Sliced, Tiled, Filled)

enum class FillMethod : std::int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
TARN_ENUM(FillMethod, "HostkitEngine.FillMethod", Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic
{
    TARN_OBJECT(Image, Graphic, "HostkitEngine.Image")

public:
    /// Persisted `sprite`; none shows a plain rectangle of the colour.
    Sprite* GetSprite() const noexcept { return sprite_.GetIfPresent(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    /// Persisted `type`, default Simple.
    ImageType Type() const noexcept { return type_; }
    void SetType(ImageType type) noexcept { type_ = type; }
    /// Persisted `fillMethod`, default Radial360.
    FillMethod GetFillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(FillMethod method) noexcept { fillMethod_ = method; }
    /// Persisted `fillAmount`, default 1; kept in [0, 1] (a NaN reads as 0).
    float FillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount) noexcept;
    /// Persisted `fillOrigin` (the edge or corner the fill starts from, by the method's numbering)
    /// and `fillClockwise` (radial fills, default true).
    int FillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(int origin) noexcept { fillOrigin_ = origin; }
    bool FillClockwise() const noexcept { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) noexcept { fillClockwise_ = clockwise; }

    /// A stored fill amount outside [0, 1] is brought into it.
    void OnAfterLoad() override { SetFillAmount(fillAmount_); }

private:
    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

} // namespace Engine
