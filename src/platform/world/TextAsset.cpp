/*
 * Exposes the string to reflection as one field named "text".
 */
#include "platform/world/TextAsset.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(TextAsset)
{
    type.Field("text", &TextAsset::text_);
}

} // namespace Engine
