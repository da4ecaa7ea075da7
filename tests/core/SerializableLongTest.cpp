/*
 * Checks a 64-bit identifier kept as two signed 32-bit halves: splitting, joining, text, hashing,
 * comparison, creation and storage. The same unit also supplies an integer range and array index
 * checks, which are tested alongside. Creation is made repeatable by seeding the shared random
 * generator, and storage goes through the field codecs with a log capture that counts warnings.
 */
#include "core/SerializableLong.h"

#include "platform/math/Random.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/serialization/Guid.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <vector>

using Tarn::Core::ArrayExtensions;
using Tarn::Core::IntRange;
using Tarn::Core::SerializableLong;

TEST(SerializableLongTest, HalvesAndValue)
{
    struct Case
    {
        std::uint64_t value;
        std::int32_t low;
        std::int32_t high;
        const char* text;
    };
    // The values sit where signs matter. 0x180000000 has the low half 0x80000000, which reads as
    // INT_MIN, and the high half 1. For 0xFFFFFFFF the low half is -1, and joining must not extend
    // its sign into the high half, or the result would be all ones.
    for (const Case& c :
         {Case{0, 0, 0, "0x0"}, Case{0xFFFFFFFFu, -1, 0, "0xFFFFFFFF"}, Case{0x180000000u, INT_MIN, 1, "0x180000000"},
          Case{0xFFFFFFFFFFFFFFFFu, -1, -1, "0xFFFFFFFFFFFFFFFF"},
          Case{0x00ABCDEF00000001u, 1, 0x00ABCDEF, "0xABCDEF00000001"}})
    {
        SCOPED_TRACE(c.text);
        const SerializableLong fromValue(c.value);
        EXPECT_EQ(c.low, fromValue.Low);
        EXPECT_EQ(c.high, fromValue.High);
        const SerializableLong fromHalves(c.low, c.high);
        EXPECT_EQ(c.value, fromHalves.Raw());
        const std::uint64_t converted = fromHalves;
        EXPECT_EQ(c.value, converted);
        EXPECT_EQ(c.text, fromHalves.ToString());
        // The hash must match that of the plain 64-bit value, not merely be consistent between
        // equal identifiers.
        EXPECT_EQ(std::hash<std::uint64_t>{}(c.value), std::hash<SerializableLong>{}(fromHalves));
    }
    EXPECT_EQ(0u, SerializableLong::None.Raw());
}

TEST(SerializableLongTest, EqualityOfValuesAndOfAbsentIdentifiers)
{
    const SerializableLong a(5, 7);
    const SerializableLong sameHalves(5, 7);
    const SerializableLong otherHigh(5, 8);
    EXPECT_TRUE(a == sameHalves);
    EXPECT_FALSE(a != sameHalves);
    EXPECT_TRUE(a != otherHigh);

    struct Case
    {
        const char* what;
        const SerializableLong* left;
        const SerializableLong* right;
        bool equal;
    };
    // The static comparison takes pointers, so absence is a value too: two nulls are equal, and a
    // null differs from a real identifier on either side.
    for (const Case& c : {Case{"same object", &a, &a, true}, Case{"both null", nullptr, nullptr, true},
                          Case{"null and value", nullptr, &a, false}, Case{"value and null", &a, nullptr, false},
                          Case{"distinct, equal halves", &a, &sameHalves, true},
                          Case{"distinct, different halves", &a, &otherHigh, false}})
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal, SerializableLong::Equals(c.left, c.right));
    }
}

TEST(SerializableLongTest, NewIdIsTheLittleEndianStartOfAGuid)
{
    Engine::Random::InitState(1234);
    const auto bytes = Engine::Guid::NewGuid().GetBytes();
    // Seeding again with the same number makes NewId draw the same GUID as the one above. Without
    // it the expected bytes would come from another draw.
    Engine::Random::InitState(1234);
    const SerializableLong id = SerializableLong::NewId();
    std::uint64_t expected = 0;
    // Byte 0 lands in the lowest eight bits and byte 7 in the highest; the other eight bytes of
    // the GUID are not used.
    for (int i = 0; i < 8; ++i)
        expected |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    EXPECT_EQ(expected, id.Raw());
    EXPECT_NE(id, SerializableLong::NewId());
    // The generator is shared state that outlives this test, so the default seed is put back.
    Engine::Random::InitState(Engine::Random::DefaultSeed);
}

TEST(SerializableLongTest, RangesAndIndices)
{
    // Both ends belong to the range.
    const IntRange range{-2, 3};
    EXPECT_TRUE(range.Contains(-2));
    EXPECT_TRUE(range.Contains(3));
    EXPECT_FALSE(range.Contains(-3));
    EXPECT_FALSE(range.Contains(4));

    const std::vector<int> three{1, 2, 3};
    const int array[2] = {};
    EXPECT_TRUE(ArrayExtensions::IsIndexInBounds(three, 0));
    EXPECT_TRUE(ArrayExtensions::IsIndexInBounds(three, 2));
    EXPECT_FALSE(ArrayExtensions::IsIndexInBounds(three, 3));
    // A negative index must be refused rather than converted to a huge unsigned one.
    EXPECT_FALSE(ArrayExtensions::IsIndexInBounds(three, -1));
    EXPECT_FALSE(ArrayExtensions::IsIndexInBounds(std::vector<int>{}, 0));
    EXPECT_TRUE(ArrayExtensions::IsIndexInBounds(array, 1));
    EXPECT_FALSE(ArrayExtensions::IsIndexInBounds(array, 2));
}

TEST(SerializableLongTest, StoredAsTwoHalves)
{
    using Codec = Engine::FieldCodec<SerializableLong>;
    Engine::WriteContext writer(nullptr);
    const Engine::Json stored = Codec::Write(SerializableLong(-1, 2), writer);
    EXPECT_EQ(Engine::Json::parse(R"({"Low": -1, "High": 2})"), stored);

    Testing::LogCapture log;
    Engine::ReadContext reader("ids.asset", nullptr);
    SerializableLong read;
    Codec::Read(read, stored, reader);
    EXPECT_EQ(SerializableLong(-1, 2), read);

    // A half outside 32 bits is reported and keeps its value; the other half still loads.
    Codec::Read(read, Engine::Json::parse(R"({"Low": 4294967296, "High": 7})"), reader);
    EXPECT_EQ(SerializableLong(-1, 7), read);
    EXPECT_EQ(1u, log.Warnings().size());

    IntRange range;
    Engine::FieldCodec<IntRange>::Read(range, Engine::Json::parse(R"({"Minimum": 1, "Maximum": 4})"), reader);
    EXPECT_EQ(1, range.Minimum);
    EXPECT_EQ(4, range.Maximum);
}
