#include "platform/ui/Text.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Text)
{
    type.Field("text", &Text::text_).Field("fontSize", &Text::fontSize_);
}

} // namespace Engine
