/*
 * Checks the bit operations on enum flags: Has, Is, Add and Remove. The helpers convert the enum
 * to a signed 32-bit number, so the enums here cover an ordinary mask, an unsigned mask using the
 * top bit, and a 64-bit one whose larger value does not fit. For such a value the two questions
 * answer false, while the two changes throw.
 */
#include "core/FlagsExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tarn::Core::FlagsExtensions;

namespace
{
enum class Mask : std::int32_t
{
    None = 0,
    A = 1,
    B = 2,
    C = 4,
    AB = 3,
};

enum class HighBit : std::uint32_t
{
    Low = 1,
    Top = 0x80000000u,
};

enum class Wide : std::int64_t
{
    Small = 1,
    Huge = 1LL << 40,
};
TARN_ENUM(Wide, "Tarn.Tests.Wide", Small, Huge)
} // namespace

TEST(FlagsExtensionsTest, HasIsAddRemove)
{
    EXPECT_TRUE(FlagsExtensions::Has(Mask::AB, Mask::A));
    EXPECT_FALSE(FlagsExtensions::Has(Mask::A, Mask::AB));
    // Has asks whether all bits of the second value are set in the first. None has no bits, so it
    // is contained in C. Is, below, asks for equality.
    EXPECT_TRUE(FlagsExtensions::Has(Mask::C, Mask::None));
    EXPECT_TRUE(FlagsExtensions::Is(Mask::AB, Mask::AB));
    EXPECT_FALSE(FlagsExtensions::Is(Mask::AB, Mask::A));
    EXPECT_EQ(Mask::AB, FlagsExtensions::Add(Mask::A, Mask::B));
    EXPECT_EQ(Mask::B, FlagsExtensions::Remove(Mask::AB, Mask::A));
    // Removing a bit that is not set leaves the value as it was.
    EXPECT_EQ(Mask::A, FlagsExtensions::Remove(Mask::A, Mask::C));

    // Unsigned 32-bit flags keep their top bit through the signed conversion.
    const HighBit both = FlagsExtensions::Add(HighBit::Low, HighBit::Top);
    EXPECT_EQ(0x80000001u, static_cast<std::uint32_t>(both));
    EXPECT_TRUE(FlagsExtensions::Has(both, HighBit::Top));
    EXPECT_EQ(HighBit::Low, FlagsExtensions::Remove(both, HighBit::Top));
}

TEST(FlagsExtensionsTest, ValuesBeyondThirtyTwoBitsFailTheConversion)
{
    EXPECT_TRUE(FlagsExtensions::Has(Wide::Small, Wide::Small));
    // Huge is bit 40. The failed conversion is answered with false, so even a value compared with
    // itself is neither contained nor equal.
    EXPECT_FALSE(FlagsExtensions::Has(Wide::Huge, Wide::Huge));
    EXPECT_FALSE(FlagsExtensions::Is(Wide::Huge, Wide::Huge));
    EXPECT_FALSE(FlagsExtensions::Has(Wide::Small, Wide::Huge));

    struct Case
    {
        Wide (*call)(Wide, Wide);
        Wide self;
        Wide value;
        const char* message;
    };
    // The conversion can fail on either side, so Add is tried with Huge as the first and as the
    // second operand. The message gives the enum's short name.
    for (const Case& c : {Case{&FlagsExtensions::Add<Wide>, Wide::Huge, Wide::Small,
                               "Could not append value from enumerated type 'Wide'."},
                          Case{&FlagsExtensions::Add<Wide>, Wide::Small, Wide::Huge,
                               "Could not append value from enumerated type 'Wide'."},
                          Case{&FlagsExtensions::Remove<Wide>, Wide::Small, Wide::Huge,
                               "Could not remove value from enumerated type 'Wide'."}})
    {
        SCOPED_TRACE(c.message);
        try
        {
            c.call(c.self, c.value);
            FAIL() << "expected an argument error";
        }
        catch (const Engine::ArgumentException& error)
        {
            EXPECT_EQ(c.message, error.Message());
            // The outer error says which operation failed; the range error from the conversion is
            // kept inside it as the cause.
            ASSERT_TRUE(error.InnerException());
            EXPECT_THROW(std::rethrow_exception(error.InnerException()), Engine::ArgumentOutOfRangeException);
        }
    }
}
