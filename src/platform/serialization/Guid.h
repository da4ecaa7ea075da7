#pragma once
// 128-bit identifiers of assets and scenes.
//
// Text forms (hex digits upper or lower case on input, lower case on output):
//   'N'  0123456789abcdef0123456789abcdef
//   'D'  01234567-89ab-cdef-0123-456789abcdef
//   'B'  {01234567-89ab-cdef-0123-456789abcdef}
//   'P'  (01234567-89ab-cdef-0123-456789abcdef)
// Byte order is the text order: the first two hex digits are byte 0, the last two byte 15, in every form.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

class Guid
{
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The empty GUID, all zero.
    constexpr Guid() = default;
    explicit constexpr Guid(const Bytes& bytes) : bytes_(bytes) {}

    /// One of the four forms above, with white space around it ignored; anything else (other lengths,
    /// non-hex digits, misplaced hyphens, mismatched brackets, trailing text) gives nothing.
    static std::optional<Guid> Parse(std::string_view text);
    /// A random version-4 GUID drawn from Random::NextUInt, so a seeded run repeats its GUIDs.
    static Guid NewGuid();

    constexpr const Bytes& GetBytes() const { return bytes_; }
    constexpr bool IsEmpty() const { return *this == Guid(); }

    /// The 'N' form.
    std::string ToString() const { return ToString('N'); }
    /// 'N', 'D', 'B' or 'P' (either case); any other format throws FormatException.
    std::string ToString(char format) const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    /// Byte-wise order, the same as the order of the 'N' texts.
    friend constexpr std::strong_ordering operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

std::ostream& operator<<(std::ostream& out, const Guid& guid);

} // namespace Engine

template <> struct std::hash<Engine::Guid>
{
    std::size_t operator()(const Engine::Guid& guid) const noexcept;
};
