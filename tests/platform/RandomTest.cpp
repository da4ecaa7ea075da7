/*
 * Checks the static Random generator through its public draws: exact sequences for fixed seeds,
 * the ends and spread of Value, the bounds of Range and of the unit shapes, and scripted values
 * that take precedence over generated ones. Generator state and script are shared by all callers,
 * so the fixture resets both around each test. Tests that need a particular draw seed first and
 * then count draws, which makes the number and order of calls part of what they check.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

using Engine::Random;

namespace
{

class RandomTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A script left over from an earlier test would answer draws ahead of the seeded
        // generator, so the script is dropped as well as the seed restored.
        Random::ClearScript();
        Random::InitState(Random::DefaultSeed);
    }
    void TearDown() override
    {
        Random::ClearScript();
        Random::InitState(Random::DefaultSeed);
    }

    // Each discarded NextUInt moves the generator on by one draw, so after Skip(109) the next draw
    // is the 110th since seeding.
    static void Skip(int draws)
    {
        for (int i = 0; i < draws; ++i)
        {
            (void)Random::NextUInt();
        }
    }
};

// The sequence is part of the engine's behaviour: recorded runs and tests replay it on every machine.
TEST_F(RandomTest, SeedGivesTheSameSequenceEverywhere)
{
    struct Case
    {
        std::uint32_t seed;
        std::array<std::uint32_t, 5> expected;
    };
    const Case cases[] = {
        {0x5EED, {0xc4ca4d58u, 0x4550178cu, 0x96dbbf6du, 0xaaa01385u, 0x8507936du}},
        {1, {0x650941bau, 0x54d30301u, 0x25d2f321u, 0x3fabdca9u, 0x2ab8e0a6u}},
        {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u, 0x5c95a8dau}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        Random::InitState(c.seed);
        for (std::uint32_t expected : c.expected)
        {
            EXPECT_EQ(Random::NextUInt(), expected);
        }
    }
}

TEST_F(RandomTest, ValueReachesBothEndsExactly)
{
    // Draws whose top 24 bits are all ones or all zeros, found by search for these seeds.
    Random::InitState(69517);
    Skip(109);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::InitState(621);
    Skip(177);
    EXPECT_EQ(Random::Value(), 0.0f);
}

TEST_F(RandomTest, ValueIsUniformInTheUnitInterval)
{
    std::array<int, 10> buckets{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i)
    {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value can be exactly 1.0, which would index bucket 10, so it is counted in bucket 9;
        // 0.37 goes to bucket 3.
        ++buckets[static_cast<std::size_t>(v == 1.0f ? 9 : static_cast<int>(v * 10.0f))];
    }
    for (int count : buckets)
    {
        // Each bucket expects 10000 of the 100000 draws and may be off by 1000.
        EXPECT_NEAR(count, draws / 10, draws / 100);
    }
}

TEST_F(RandomTest, RangeStaysInsideItsBounds)
{
    std::array<int, 5> seen{};
    for (int i = 0; i < 2000; ++i)
    {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[static_cast<std::size_t>(v + 2)];
    }
    for (int count : seen)
    {
        EXPECT_GT(count, 300); // every value turns up
    }
    // An empty or reversed range yields its minimum.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, -10), 4);
    for (int i = 0; i < 100; ++i)
    {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        EXPECT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-6f);
        EXPECT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
    }
}

TEST_F(RandomTest, ScriptedValuesComeFirstInOrderThenTheGeneratorResumes)
{
    Random::InitState(7);
    std::vector<float> fresh;
    for (int i = 0; i < 3; ++i)
    {
        fresh.push_back(Random::Value());
    }

    Random::InitState(7);
    Random::ScriptValues({0.25f, 1.0f, 0.0f, 1.0f, 0.0f, 0.999f});
    EXPECT_EQ(Random::Value(), 0.25f);
    EXPECT_EQ(Random::Range(0, 4), 3); // 1.0 would be 4: clamped to the last slot
    EXPECT_EQ(Random::Range(0, 4), 0);
    EXPECT_EQ(Random::Range(-1.5f, 2.5f), 2.5f); // the maximum is included
    EXPECT_EQ(Random::Range(-1.5f, 2.5f), -1.5f);
    // 0.999 of a width of 10 is 9.99, cut down to 9, so the result is 10 + 9 = 19.
    EXPECT_EQ(Random::Range(10, 20), 19);
    // The script used none of the generator's draws.
    for (float expected : fresh)
    {
        EXPECT_EQ(Random::Value(), expected);
    }

    Random::ScriptValues({0.5f, 0.5f});
    Random::ClearScript();
    Random::InitState(7);
    // The first generated value, not 0.5, shows that ClearScript dropped both pending entries.
    EXPECT_EQ(Random::Value(), fresh[0]);
}

} // namespace
