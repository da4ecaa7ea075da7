#pragma once
// Base64 text (RFC 4648, standard alphabet, with or without '=' padding) to bytes and back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Base64
{

/// The bytes, or nothing when the text holds a character outside the alphabet (white space is
/// skipped) or ends in the middle of a byte.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
std::string Encode(std::span<const std::uint8_t> bytes);

} // namespace Engine::Base64
