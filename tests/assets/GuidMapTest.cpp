/*
 * Fills a GuidMap with 5000 nearly equal GUIDs and checks lookup, growth, refused repeats and
 * reset.
 */
#include "assets/GuidMap.h"

#include <gtest/gtest.h>

using Tarn::AssetManagement::GuidMap;

namespace
{

// GUIDs that differ only in their last bytes, as hand-made ones do.
Engine::Guid Nearly(std::uint32_t i, std::uint8_t first = 0xa1)
{
    Engine::Guid::Bytes bytes{};
    bytes[0] = first;
    // The lowest byte of i goes last: i = 258 gives 1 in byte 14 and 2 in byte 15.
    for (int b = 0; b < 4; ++b)
        bytes[15 - b] = static_cast<std::uint8_t>(i >> (8 * b));
    return Engine::Guid(bytes);
}

TEST(GuidMapTest, FindsEveryKeyThroughGrowthAndRejectsRepeats)
{
    GuidMap map;
    EXPECT_FALSE(map.Find(Nearly(1)).has_value());
    map.Reset(0);
    for (std::uint32_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(map.Insert(Nearly(i), i * 3));
    // The refused insert must not replace the value: the loop below still expects 231 for key 77.
    EXPECT_FALSE(map.Insert(Nearly(77), 1));
    EXPECT_EQ(map.Size(), 5000u);
    for (std::uint32_t i = 0; i < 5000; ++i)
    {
        ASSERT_EQ(map.Find(Nearly(i)), i * 3) << i;
        ASSERT_FALSE(map.Contains(Nearly(i, 0xa2))) << i;
    }
    EXPECT_FALSE(map.Contains(Engine::Guid()));

    map.Reset(3);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_FALSE(map.Contains(Nearly(1)));
}

} // namespace
