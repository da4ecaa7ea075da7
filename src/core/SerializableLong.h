#pragma once
// SerializableLong: a 64-bit identifier stored in authored data as two signed 32-bit halves, so it
// survives formats that only keep 32-bit integers. IntRange: an inclusive integer range.
// ArrayExtensions: bounds checks for indices coming from data.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ranges>
#include <string>

namespace Engine
{
template <class R> class RecordBuilder;
}

namespace Tarn::Core
{

/// Stored as {"Low": int32, "High": int32}.
struct SerializableLong
{
    /// The low and high 32 bits of the identifier.
    std::int32_t Low = 0;
    std::int32_t High = 0;

    /// Both halves 0.
    static const SerializableLong None;

    constexpr SerializableLong() = default;
    constexpr SerializableLong(std::int32_t low, std::int32_t high) : Low(low), High(high) {}
    explicit constexpr SerializableLong(std::uint64_t value)
        : Low(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))),
          High(static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32)))
    {
    }

    /// A new identifier: the first 8 bytes of a fresh random GUID read as a little-endian number.
    static SerializableLong NewId();

    /// The identifier's value: Low in the low 32 bits, High in the high 32 bits.
    constexpr std::uint64_t Raw() const
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(High)) << 32 | static_cast<std::uint32_t>(Low);
    }
    constexpr operator std::uint64_t() const { return Raw(); }

    /// "0x" and the value in upper-case hexadecimal without leading zeros: (Low -1, High 0) is "0xFFFFFFFF".
    std::string ToString() const;

    /// Equal when both halves are equal.
    friend constexpr bool operator==(const SerializableLong&, const SerializableLong&) = default;

    /// Equality of possibly absent identifiers: the same object or two nulls are equal, a null and a
    /// non-null are not, otherwise the halves decide.
    static bool Equals(const SerializableLong* a, const SerializableLong* b);

    static void DescribeRecord(Engine::RecordBuilder<SerializableLong>& record);
};

inline constexpr SerializableLong SerializableLong::None{};

/// Minimum and Maximum, both inclusive. Stored as {"Minimum": int32, "Maximum": int32}.
struct IntRange
{
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;

    constexpr bool Contains(std::int32_t input) const { return Minimum <= input && input <= Maximum; }

    static void DescribeRecord(Engine::RecordBuilder<IntRange>& record);
};

struct ArrayExtensions
{
    ArrayExtensions() = delete;

    /// 0 <= index < the number of elements.
    template <std::ranges::sized_range Array> static bool IsIndexInBounds(const Array& array, std::int64_t index)
    {
        return index >= 0 && static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(std::ranges::size(array));
    }
};

} // namespace Tarn::Core

template <> struct std::hash<Tarn::Core::SerializableLong>
{
    std::size_t operator()(const Tarn::Core::SerializableLong& value) const noexcept
    {
        return std::hash<std::uint64_t>{}(value.Raw());
    }
};
