#pragma once
// Conversions between UTF-8 (how texts are stored and shown) and UTF-16 (how some authored texts
// count their characters: one unit per character of the basic plane, two for the others).

#include <string>
#include <string_view>

namespace Engine
{

/// The UTF-16 form of a UTF-8 text; a malformed byte sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
/// Appends the UTF-8 form of a UTF-16 text to `out`. A surrogate without its partner (half of a
/// character, as when a text is cut after a unit) is left out.
void AppendUtf8(std::u16string_view utf16, std::string& out);

} // namespace Engine
