/*
 * Describes the text widget's persisted fields and re-encodes UTF-16 text into its UTF-8 storage.
 */
#include "platform/ui/Text.h"

#include "platform/core/Utf16.h"
#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Text)
{
    type.Field("text", &Text::text_).Field("fontSize", &Text::fontSize_);
}

void Text::SetText(std::u16string_view text)
{
    // AppendUtf8 adds to the string, so the old text must go first.
    text_.clear();
    AppendUtf8(text, text_);
}

} // namespace Engine
