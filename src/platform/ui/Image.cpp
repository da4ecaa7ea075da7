#include "platform/ui/Image.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Image)
{
    type.Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_);
}

void Image::SetFillAmount(float amount) noexcept
{
    // Written so that NaN fails both tests and lands on 0.
    fillAmount_ = amount >= 1 ? 1.0f : (amount > 0 ? amount : 0.0f);
}

} // namespace Engine
