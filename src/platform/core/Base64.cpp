/*
 * Converts through a small bit buffer: Decode gathers six bits per character and emits a byte
 * whenever eight are ready, while Encode packs up to three bytes into a 24-bit group and cuts it
 * into four characters.
 */
#include "platform/core/Base64.h"

#include <algorithm>

namespace Engine::Base64
{

namespace
{
// A character's index is its six-bit value, so the order must agree with SextetOf.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) noexcept
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (const char c : text)
    {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=')
        {
            padding = true;
            continue;
        }
        const int sextet = SextetOf(c);
        // After the first '=' only more '=' or white space may follow.
        if (sextet < 0 || padding)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
        bitCount += 6;
        if (bitCount >= 8)
        {
            // After "TW" 12 bits are held: the upper 8 give 'M' and 4 wait for the next character.
            // Bits already emitted stay above bitCount and are masked off.
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xFFu));
        }
    }
    // Leftover bits must be the zero fill of a final partial group (2 or 4 bits).
    if (bitCount >= 6 || (bits & ((1u << bitCount) - 1u)) != 0)
        return std::nullopt;
    return bytes;
}

std::string Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1)
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        // A group of count bytes fills count + 1 characters: the single byte 'M' gives "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            text.push_back(k <= count ? Alphabet[(group >> (18 - 6 * k)) & 0x3Fu] : '=');
    }
    return text;
}

} // namespace Engine::Base64
