/*
 * Registers the texture reference and the shown texture area as persisted fields.
 */
#include "platform/ui/RawImage.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(RawImage)
{
    type.Field("texture", &RawImage::texture_).Field("uvRect", &RawImage::uvRect_);
}

} // namespace Engine
