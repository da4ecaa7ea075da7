/*
 * Pins down the scalar maths helpers at the edges where rounding, sign, saturation and denormals
 * matter: approximate comparison, rounding to int, wrapped angles, interpolation and damped
 * motion. Tables of cases cover single edges, while sweeps and frame loops check properties that
 * must hold all the way through. The damping helpers take the velocity by reference and update it,
 * so the tests carry it from one frame to the next themselves.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Engine::Mathf;

namespace
{

TEST(MathfTest, ConstantsHaveTheirDocumentedValues)
{
    EXPECT_EQ(Mathf::PI, 3.1415927f);
    EXPECT_EQ(Mathf::Deg2Rad, 3.1415927f / 180.0f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::Lowest, -3.4028235e38f);
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

// Fast-math or flush-to-zero would turn the denormal Epsilon into 0 at run time and break every
// comparison built on 8 * Epsilon; read it through volatile so the compiler cannot fold it.
TEST(MathfTest, DenormalEpsilonSurvivesAtRunTime)
{
    volatile float epsilon = Mathf::Epsilon;
    EXPECT_GT(epsilon, 0.0f);
    // Eight times the smallest denormal is exactly representable, so this holds strictly. With
    // denormals flushed to zero both sides would be 0 and it would fail.
    EXPECT_GT(epsilon * 8.0f, epsilon);
    EXPECT_TRUE(Mathf::Approximately(0.0f, epsilon * 4.0f));
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithADenormalFloor)
{
    struct Case
    {
        float a, b;
        bool expected;
    };
    const float eps = Mathf::Epsilon;
    const float inf = Mathf::Infinity;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases fit a tolerance that is the larger of 1e-6 times the greater magnitude and 8 *
    // Epsilon. For -1e-30 and 1e-30 the difference is 2e-30 against a tolerance of 1e-36, so they
    // differ although both are tiny. Infinity minus infinity is NaN, and comparisons with NaN are
    // false, so infinity does not even match itself.
    const Case cases[] = {
        {0.0f, 0.0f, true},         {0.0f, 7.0f * eps, true},     {0.0f, 8.0f * eps, false}, // the floor is strict
        {0.0f, -7.0f * eps, true},  {1.0f, 1.0f + 1.2e-7f, true}, {1.0f, 1.000002f, false},
        {1e6f, 1e6f + 0.5f, true}, // tolerance scales with magnitude: 1e-6 * 1e6 = 1
        {1e6f, 1e6f + 2.0f, false}, {-1e-30f, 1e-30f, false},     {inf, inf, false},
        {nan, nan, false},          {nan, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        // Swapped as well, because the larger magnitude has to set the tolerance whichever
        // argument holds it.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathfTest, RoundingTiesGoToEvenAndConversionsSaturate)
{
    struct Case
    {
        float value;
        int expected;
    };
    // The values next to a tie catch rounding done by adding 0.5 and truncating: 0.49999997f +
    // 0.5f is already 1 in float arithmetic, yet the answer must be 0. Casting NaN or an
    // out-of-range float to int is undefined in C++, so the helper has to settle those cases
    // before it converts.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {2.5000002f, 3},
        {-2.5000002f, -3},
        {8388609.0f, 8388609}, // past 2^23 every float is already an integer
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3e9f, INT_MAX},
        {Mathf::Infinity, INT_MAX},
        {-3e9f, INT_MIN},
        {-2147483648.0f, INT_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected);
        // Skips NaN and the saturated cases, where the expected int is not the rounded float. A
        // result of -0 for -0.5 still passes, since -0 equals 0.
        if (!std::isnan(c.value) && std::abs(c.value) < 1e9f)
        {
            EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected));
        }
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(1e20f), INT_MAX);
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedDifference)
{
    struct Case
    {
        float current, target, expected;
    };
    // From 10 to 350 the plain difference is 340, more than half a turn, so a full turn comes off
    // and leaves -20. An exact half turn is reported as +180 from either side.
    const Case cases[] = {
        {0.0f, 10.0f, 10.0f},   {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 190.0f, -170.0f},
        {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {720.0f, -30.0f, -30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
    // Sweep: always in [-180, 180] and lands on the target modulo 360, including tiny negative deltas that
    // round to a whole turn.
    for (float current = -720.0f; current <= 720.0f; current += 37.25f)
    {
        for (float target : {-1e-6f, 0.0f, 1e-6f, 179.99f, 180.0f, 180.01f, 359.999f, 1000.0f})
        {
            const float delta = Mathf::DeltaAngle(current, target);
            ASSERT_GE(delta, -180.0f) << current << " -> " << target;
            ASSERT_LE(delta, 180.0f) << current << " -> " << target;
            // std::remainder measures to the nearest multiple of 360, so a value just under a
            // whole turn counts as close to 0; fmod would report nearly 360 for it.
            EXPECT_NEAR(std::remainder(current + delta - target, 360.0f), 0.0f, 1e-3f);
        }
    }
}

TEST(MathfTest, AngleHelpersTakeTheShorterArc)
{
    // The result is not wrapped: halfway along the 20 degree arc from 350 is 360, and the end is
    // 370 and not 10.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f); // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step that covers the whole remaining arc returns the target as it was passed in, so this
    // is 10 and not the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, ScalarHelpersClampAndWrap)
{
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // An empty range would divide by zero; the answer is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    // INT_MIN has no positive counterpart in an int, so it comes back unchanged and still
    // negative.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MIN);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // PingPong folds a period of twice the length: 4 is one past the top at 3 and returns to 2,
    // and 7 is one into the next period of 6.
    EXPECT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

// Runs SmoothDamp for `seconds` at a fixed frame rate and checks it never passes the target.
float DampFor(float seconds, float fps, float from, float to, float smoothTime, float maxSpeed)
{
    float value = from;
    float velocity = 0.0f;
    const float dt = 1.0f / fps;
    // Adding 0.5 rounds to the nearest frame count, so a product that lands just under a whole
    // number does not lose a frame.
    const int frames = static_cast<int>(seconds * fps + 0.5f);
    for (int i = 0; i < frames; ++i)
    {
        const float previous = value;
        value = Mathf::SmoothDamp(value, to, velocity, smoothTime, maxSpeed, dt);
        // Multiplying by (to - from) lets one check serve both directions: the product is negative
        // only when the value has gone beyond the target, whether it was rising or falling.
        EXPECT_GE((to - value) * (to - from), 0.0f) << "passed the target at frame " << i;
        EXPECT_GE((value - previous) * (to - from), 0.0f) << "turned back at frame " << i;
        // The factor leaves room for rounding. With an infinite maxSpeed the limit is infinite
        // too, so this binds only in the capped run.
        EXPECT_LE(std::abs(value - previous), maxSpeed * dt * 1.0001f) << "too fast at frame " << i;
        EXPECT_FALSE(std::isnan(velocity));
    }
    return value;
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootAtAnyFrameRate)
{
    for (float fps : {20.0f, 60.0f, 144.0f})
    {
        SCOPED_TRACE(fps);
        EXPECT_NEAR(DampFor(3.0f, fps, 0.0f, 10.0f, 0.3f, Mathf::Infinity), 10.0f, 1e-3f);
        EXPECT_NEAR(DampFor(3.0f, fps, 10.0f, -5.0f, 0.3f, Mathf::Infinity), -5.0f, 1e-3f);
        // Frame-rate independent: after the same time the value is about the same.
        EXPECT_NEAR(DampFor(0.3f, fps, 0.0f, 10.0f, 0.3f, Mathf::Infinity), 5.94f, 0.1f);
    }
    // A speed cap of 2 units per second: after a second of speeding up it is a little under 2 units along.
    EXPECT_NEAR(DampFor(1.0f, 60.0f, 0.0f, 10.0f, 0.3f, 2.0f), 1.8f, 0.05f);
}

TEST(MathfTest, SmoothDampLandsOnTheTargetAndStaysFinite)
{
    // Arriving fast enough to pass the target lands on it and stops.
    float fast = 200.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, fast, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(fast, 0.0f);

    float velocity = 0.0f;
    // A zero time step must not end in a division by dt. At the target or away from it, value and
    // velocity come back as they were, so a velocity of 3 survives a frame in which no time
    // passes.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.0f, Mathf::Infinity, 1.0f / 60.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampAngleTurnsTheShortWayRound)
{
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        // The short way from 350 to 10 leads up through 360, so the angle must not drop below its
        // start. It settles near 370, which DeltaAngle treats as 10.
        ASSERT_GE(angle, 350.0f);
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

} // namespace
