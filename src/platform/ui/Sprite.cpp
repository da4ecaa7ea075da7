/*
 * Registers the sprite's fields and builds sprites that cover a whole texture.
 */
#include "platform/ui/Sprite.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Sprite)
{
    type.Field("texture", &Sprite::texture_).Field("rect", &Sprite::rect_).Field("border", &Sprite::border_);
}

// A 64 x 32 texture gives the rect {0, 0, 64, 32}.
Sprite::Sprite(Texture2D& texture)
    : texture_(texture), rect_(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height()))
{
}

} // namespace Engine
