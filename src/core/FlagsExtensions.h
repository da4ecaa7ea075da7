#pragma once
// FlagsExtensions: bit-flag tests and edits on enumeration values. Both operands go through a signed
// 32-bit integer, so flags above bit 31 are out of reach: for an enumeration wider than 32 bits whose
// value does not fit, Has and Is answer false, and Add and Remove throw.
//
//   if (FlagsExtensions::Has(mask, VertexStreamMask::Colors)) ...
//   mask = FlagsExtensions::Add(mask, VertexStreamMask::Normals);

#include "platform/core/Enum.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace Tarn::Core
{

struct FlagsExtensions
{
    FlagsExtensions() = delete;

    /// (self AND value) == value.
    template <class E>
    requires std::is_enum_v<E>
    static bool Has(E self, E value) { return Fits(self) && Fits(value) && (Bits(self) & Bits(value)) == Bits(value); }

    /// self == value.
    template <class E>
    requires std::is_enum_v<E>
    static bool Is(E self, E value) { return Fits(self) && Fits(value) && Bits(self) == Bits(value); }

    /// self OR value. Throws ArgumentException "Could not append value from enumerated type '<name>'."
    /// when an operand does not fit, with an ArgumentOutOfRangeException inside.
    template <class E>
    requires std::is_enum_v<E>
    static E Add(E self, E value)
    {
        constexpr const char* message = "Could not append value from enumerated type '{0}'.";
        const std::int32_t a = BitsOrThrow(self, message);
        const std::int32_t b = BitsOrThrow(value, message);
        return FromBits<E>(a | b);
    }

    /// self AND NOT value. Throws as Add does, with "Could not remove value from enumerated type '<name>'.".
    template <class E>
    requires std::is_enum_v<E>
    static E Remove(E self, E value)
    {
        constexpr const char* message = "Could not remove value from enumerated type '{0}'.";
        const std::int32_t a = BitsOrThrow(self, message);
        const std::int32_t b = BitsOrThrow(value, message);
        return FromBits<E>(a & ~b);
    }

private:
    template <class E> static constexpr bool IsWide = sizeof(std::underlying_type_t<E>) > sizeof(std::int32_t);

    // Enumerations of up to 32 bits always fit (an unsigned one by its bit pattern); wider ones fit
    // when the value is a signed 32-bit number.
    template <class E> static bool Fits(E value)
    {
        if constexpr (IsWide<E>)
            return std::in_range<std::int32_t>(static_cast<std::underlying_type_t<E>>(value));
        else
            return true;
    }

    template <class E> static std::int32_t Bits(E value)
    {
        return static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(value));
    }

    template <class E> static E FromBits(std::int32_t bits)
    {
        return static_cast<E>(static_cast<std::underlying_type_t<E>>(bits));
    }

    template <class E> static std::int32_t BitsOrThrow(E value, const char* message)
    {
        if constexpr (IsWide<E>)
        {
            static_assert(Engine::RegisteredEnum<E>, "Flags wider than 32 bits need TARN_ENUM for their messages.");
            if (!Fits(value))
            {
                const auto raw = static_cast<std::underlying_type_t<E>>(value);
                auto inner = std::make_exception_ptr(Engine::ArgumentOutOfRangeException(
                    "value", std::to_string(raw), "Value was either too large or too small for an Int32."));
                throw Engine::ArgumentException(Engine::Format(message, Engine::EnumOf<E>().Name()), "value",
                                                std::move(inner));
            }
        }
        return Bits(value);
    }
};

} // namespace Tarn::Core
