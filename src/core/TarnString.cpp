#include "core/TarnString.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace Tarn::Core
{

namespace
{
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The Unicode White_Space code points: tabs and line breaks, the space separators, the line and
// paragraph separators.
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes the UTF-8 sequence at `index` and advances past it; false for a malformed sequence.
bool DecodeUtf8(std::string_view text, std::size_t& index, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length;
    if (lead < 0x80)
    {
        codePoint = lead;
        length = 1;
    }
    else if ((lead & 0xE0) == 0xC0)
    {
        codePoint = lead & 0x1Fu;
        length = 2;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        codePoint = lead & 0x0Fu;
        length = 3;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        codePoint = lead & 0x07u;
        length = 4;
    }
    else
        return false;
    if (text.size() - index < length)
        return false;
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[index + k]);
        if ((next & 0xC0) != 0x80)
            return false;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    index += length;
    return true;
}
} // namespace

bool TarnString::Contains(std::string_view sourceData, std::string_view value, StringComparison comparison)
{
    if (comparison == StringComparison::Ordinal)
        return sourceData.find(value) != std::string_view::npos;
    const auto found = std::search(sourceData.begin(), sourceData.end(), value.begin(), value.end(),
                                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return found != sourceData.end() || value.empty();
}

bool TarnString::Contains(std::string_view sourceData, const char* value, StringComparison comparison)
{
    if (value == nullptr)
        throw Engine::ArgumentNullException("value", "Cannot search for a null string");
    return Contains(sourceData, std::string_view(value), comparison);
}

std::string TarnString::TrimAfterLast(std::string_view source, char character)
{
    const auto last = source.rfind(character);
    return std::string(last == std::string_view::npos ? source : source.substr(0, last));
}

std::string TarnString::TrimBeforeLast(std::string_view source, char character)
{
    const auto last = source.rfind(character);
    return std::string(last == std::string_view::npos ? source : source.substr(last + 1));
}

bool TarnString::MatchWildcardString(std::string_view pattern, std::string_view input)
{
    // Greedy matching that remembers the last '*': on a mismatch the star takes one more character
    // and matching resumes after it. A later star never needs to revisit an earlier one, so this is
    // the same as trying every split, without the exponential cost.
    constexpr auto none = std::string_view::npos;
    std::size_t p = 0;
    std::size_t i = 0;
    std::size_t star = none;
    std::size_t starInput = 0;
    while (i < input.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            star = p++;
            starInput = i;
        }
        else if (p < pattern.size() && pattern[p] == input[i])
        {
            ++p;
            ++i;
        }
        else if (star != none)
        {
            p = star + 1;
            i = ++starInput;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool TarnString::IsNullOrWhiteSpace(std::string_view value)
{
    std::size_t index = 0;
    while (index < value.size())
    {
        char32_t codePoint;
        if (!DecodeUtf8(value, index, codePoint) || !IsWhiteSpace(codePoint))
            return false;
    }
    return true;
}

bool TarnString::IsNullOrWhiteSpace(const char* value)
{
    return value == nullptr || IsNullOrWhiteSpace(std::string_view(value));
}

} // namespace Tarn::Core
