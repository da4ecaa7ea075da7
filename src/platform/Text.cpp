/*
 * Registers the text_ member for reflection under the name "text".
 */
#include "platform/Text.h"

#include "platform/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Text)
{
    type.Field("text", &Text::text_);
}

} // namespace Engine
