/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. ToUtf16 decodes one point
 * at a time and splits those above 0xFFFF into a surrogate pair; AppendUtf8 joins pairs again and
 * encodes each point in one to four bytes. Bad input does not stop either direction: malformed
 * UTF-8 yields a replacement character, and an unpaired surrogate is dropped.
 */
#include "platform/core/Utf16.h"

namespace Engine
{

namespace
{

constexpr char32_t Utf16Replacement = 0xFFFD;

// The code point starting at `utf8[i]`; moves `i` past it.
char32_t DecodeUtf8At(std::string_view utf8, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        point = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        point = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        point = lead & 0x07;
        smallest = 0x10000;
    }
    else
        return Utf16Replacement;
    for (int k = 0; k < extra; ++k)
    {
        // The offending byte is not consumed, so decoding resumes with it. For the bytes E2 41,
        // the result is one replacement character followed by "A".
        if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            return Utf16Replacement;
        point = (point << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // Rejects overlong forms, such as C0 80, which decodes to 0 although two bytes must encode at
    // least 0x80, and encoded surrogates, such as ED A0 80, which decodes to 0xD800. The sequence
    // is already consumed, so it yields a single replacement.
    if (point < smallest || point > 0x10FFFF || surrogate)
        return Utf16Replacement;
    return point;
}

void AppendUtf8Point(char32_t point, std::string& out)
{
    if (point < 0x80)
        out.push_back(static_cast<char>(point));
    else if (point < 0x800)
    {
        // U+00E9 gives C3 A9: the top bits are 3 and the low six bits are 0x29.
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    else if (point < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: no sequence produces more units than it has bytes, as four bytes give
    // two units and shorter ones give one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const char32_t point = DecodeUtf8At(utf8, i);
        if (point < 0x10000)
            out.push_back(static_cast<char16_t>(point));
        else
        {
            // For U+1F600 the offset is 0xF600: its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

void AppendUtf8(std::u16string_view utf16, std::string& out)
{
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const char16_t unit = utf16[i];
        if (IsHighSurrogate(unit))
        {
            if (i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1]))
            {
                AppendUtf8Point(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00), out);
                // Skips the low half just used; otherwise the next turn would look at it again as
                // an unpaired surrogate.
                ++i;
            }
            continue;
        }
        if (IsLowSurrogate(unit))
            continue;
        AppendUtf8Point(unit, out);
    }
}

} // namespace Engine
