/*
 * Converts 128-bit identifiers between bytes and text, creates random ones and hashes them.
 * Parsing trims the text, picks a form by its length and leaves the digits to one shared routine,
 * which fills the bytes in text order; printing walks the bytes in the same order, so a printed
 * text parses back to the same value. The lookup table is built at compile time, and only the
 * creation of new values depends on outside state, the random generator.
 */
#include "platform/serialization/Guid.h"

#include <array>

#include "platform/core/Exceptions.h"
#include "platform/math/Random.h"

#include <ostream>

namespace Engine
{

namespace
{

// Indexed by a half byte, 0 to 15.
constexpr char kHexDigits[] = "0123456789abcdef";
// Offsets of the hyphens in the 'D' form.
constexpr std::size_t kHyphens[] = {8, 13, 18, 23};

// A table instead of range tests: GUID text mixes digits and letters, so the branches would
// mispredict on almost every character.
constexpr std::array<signed char, 256> HexDigits = []
{
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table[static_cast<std::size_t>('0' + i)] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i)
    {
        table[static_cast<std::size_t>('a' + i)] = static_cast<signed char>(10 + i);
        table[static_cast<std::size_t>('A' + i)] = static_cast<signed char>(10 + i);
    }
    return table;
}();

int HexValue(char c)
{
    // The cast matters: where char is signed, a byte above 0x7F would give a negative index.
    // Characters that are not hex digits give -1.
    return HexDigits[static_cast<unsigned char>(c)];
}

// A fixed set of characters, so that parsing does not depend on the locale as std::isspace does.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Exactly 32 hex digits, with hyphens allowed (and required) only where `withHyphens` puts them.
std::optional<Guid> ParseDigits(std::string_view text, bool withHyphens)
{
    Guid::Bytes bytes{};
    std::size_t digit = 0;
    std::size_t nextHyphen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A hyphen position is consumed here and never reaches the digit code; a hyphen anywhere
        // else has no hex value and is refused below.
        if (withHyphens && nextHyphen < std::size(kHyphens) && i == kHyphens[nextHyphen])
        {
            if (text[i] != '-')
            {
                return std::nullopt;
            }
            ++nextHyphen;
            continue;
        }
        const int value = HexValue(text[i]);
        // The digit limit keeps the write below inside the 16 bytes.
        if (value < 0 || digit >= 32)
        {
            return std::nullopt;
        }
        // The even digit sets the high half and the odd one adds the low half: "4f" first stores
        // 0x40, then 0x4F.
        bytes[digit / 2] = static_cast<std::uint8_t>(digit % 2 == 0 ? value << 4 : bytes[digit / 2] | value);
        ++digit;
    }
    if (digit != 32)
    {
        return std::nullopt;
    }
    return Guid(bytes);
}

} // namespace

std::optional<Guid> Guid::Parse(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back()))
    {
        text.remove_suffix(1);
    }
    // After trimming, the length alone selects the form: 32 digits, 36 with four hyphens, or 38
    // with brackets as well. White space inside the brackets is not trimmed.
    switch (text.size())
    {
    case 32:
        return ParseDigits(text, false);
    case 36:
        return ParseDigits(text, true);
    case 38:
        if ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))
        {
            return ParseDigits(text.substr(1, 36), true);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

Guid Guid::NewGuid()
{
    Bytes bytes{};
    for (std::size_t word = 0; word < 4; ++word)
    {
        const std::uint32_t draw = Random::NextUInt();
        for (std::size_t i = 0; i < 4; ++i)
        {
            // Takes the lowest byte first by shifting, so a draw of 0x04030201 gives 01 02 03 04
            // whatever the machine's byte order. The order of draws and bytes must stay for a
            // seeded run to repeat its values.
            bytes[word * 4 + i] = static_cast<std::uint8_t>(draw >> (8 * i));
        }
    }
    // Keeps the low four random bits: 0xB7 becomes 0x47. In byte 8 the low six are kept, so 0xE5
    // becomes 0xA5.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
    return Guid(bytes);
}

std::string Guid::ToString(char format) const
{
    const char kind = format >= 'a' && format <= 'z' ? static_cast<char>(format - 'a' + 'A') : format;
    if (kind != 'N' && kind != 'D' && kind != 'B' && kind != 'P')
    {
        throw FormatException("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
    }
    std::string text;
    // The longest form: 32 digits, four hyphens and two brackets.
    text.reserve(38);
    if (kind == 'B' || kind == 'P')
    {
        text += kind == 'B' ? '{' : '(';
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i)
    {
        // Byte indexes, not text offsets: byte 4 comes after 8 digits, and byte 6 after 12 digits
        // and one hyphen, which matches offsets 8 and 13 in kHyphens.
        if (kind != 'N' && (i == 4 || i == 6 || i == 8 || i == 10))
        {
            text += '-';
        }
        text += kHexDigits[bytes_[i] >> 4];
        text += kHexDigits[bytes_[i] & 0x0F];
    }
    if (kind == 'B' || kind == 'P')
    {
        text += kind == 'B' ? '}' : ')';
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Guid& guid)
{
    return out << guid.ToString();
}

} // namespace Engine

std::size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& guid) const noexcept
{
    // FNV-1a over the bytes: GUIDs from files are not always random, so mix every byte.
    std::uint64_t value = 14695981039346656037ull;
    for (std::uint8_t byte : guid.GetBytes())
    {
        value = (value ^ byte) * 1099511628211ull;
    }
    // Keeps only the low bits where size_t is narrower than 64 bits.
    return static_cast<std::size_t>(value);
}
