/*
 * Checks the numeric helpers: modulo, eased movement, volume, angles, line segments and rounding,
 * mostly through tables of inputs with hand-worked results. Integer results are compared exactly,
 * while float results mostly get a tolerance fitted to the calculation. The tables lean on the
 * awkward spots, such as integer limits, angles either side of 180 degrees, segments that merely
 * touch, and ties in rounding.
 */
#include "core/TarnMath.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using Engine::Quaternion;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using Tarn::Core::TarnMath;

namespace
{
// Prints the whole actual vector on failure, as one component alone says little about which point
// was wrong.
void ExpectNear(const Vector2& expected, const Vector2& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << actual.ToString();
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << actual.ToString();
}
} // namespace

TEST(TarnMathTest, NormalizedAngleAndFloatModulo)
{
    struct Case
    {
        float angle;
        float expected;
    };
    // -725 plus three turns of 360 is 355. The tiny negative angle is the delicate one: floats
    // near 360 lie about 0.00003 apart, so adding 360 to -0.000001 rounds to 360 itself, which is
    // outside the range and has to come out as 0.
    for (const Case& c :
         {Case{-90, 270}, Case{720, 0}, Case{-360, 0}, Case{359.5f, 359.5f}, Case{-725, 355}, Case{-1e-6f, 0}})
    {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(c.expected, TarnMath::GetNormalizedAngle(c.angle));
    }

    // The result takes the sign of the divisor, unlike std::fmod: -1 mod 3 is 2, and 5 mod -3 is
    // -1. A zero divisor gives NaN here, where the integer version throws.
    EXPECT_FLOAT_EQ(2.0f, TarnMath::Modulo(-1.0f, 3.0f));
    EXPECT_FLOAT_EQ(-1.0f, TarnMath::Modulo(5.0f, -3.0f));
    EXPECT_FLOAT_EQ(0.5f, TarnMath::Modulo(-2.5f, 1.5f));
    EXPECT_TRUE(std::isnan(TarnMath::Modulo(1.0f, 0.0f)));
}

TEST(TarnMathTest, IntegerModuloTakesTheDivisorsSignWithoutOverflow)
{
    struct Case
    {
        int dividend;
        int divisor;
        int expected;
    };
    // INT_MIN % -1 overflows in C++, so that pair needs care although the answer is plainly 0. For
    // INT_MIN mod INT_MAX the divisor has to be added twice, giving INT_MAX - 1; a remainder of -1
    // plus one divisor reaches it without leaving the int range.
    for (const Case& c :
         {Case{-1, 3, 2}, Case{7, 3, 1}, Case{-7, 3, 2}, Case{7, -3, -2}, Case{-7, -3, -1}, Case{0, 5, 0},
          Case{-6, 3, 0}, Case{INT_MIN, -1, 0}, Case{INT_MAX - 1, INT_MAX, INT_MAX - 1}, Case{-1, INT_MAX, INT_MAX - 1},
          Case{INT_MIN, INT_MAX, INT_MAX - 1}, Case{1, INT_MIN, INT_MIN + 1}})
    {
        SCOPED_TRACE(testing::Message() << c.dividend << " mod " << c.divisor);
        EXPECT_EQ(c.expected, TarnMath::Modulo(c.dividend, c.divisor));
    }
}

TEST(TarnMathTest, IntegerModuloByZeroIsAnArgumentError)
{
    EXPECT_THROW(TarnMath::Modulo(5, 0), Engine::DivideByZeroException);
    EXPECT_THROW(TarnMath::Modulo(0, 0), Engine::ArgumentException);
}

TEST(TarnMathTest, SmoothApproachCoversNinetyNinePointNinePercentInItsDuration)
{
    // The arguments are current value, target, duration and elapsed time. After one full duration
    // 0.001 of the gap is left.
    EXPECT_NEAR(0.999f, TarnMath::GetSmoothApproach(0.0f, 1.0f, 1.0f, 1.0f), 1e-6f);
    // No elapsed time must return the start value exactly, hence no tolerance.
    EXPECT_EQ(0.25f, TarnMath::GetSmoothApproach(0.25f, 1.0f, 1.0f, 0.0f));
    // A factor of 0.5 covers half of what the approach leaves over: 0.999 + 0.5 * 0.001 = 0.9995.
    EXPECT_NEAR(0.9995f, TarnMath::GetSmoothApproachWithLerp(0.0f, 1.0f, 1.0f, 1.0f, 0.5f), 1e-6f);

    const Vector3 moved = TarnMath::GetSmoothApproach(Vector3::Zero(), Vector3(10, 0, -10), 2.0f, 2.0f);
    EXPECT_NEAR(9.99f, moved.x, 1e-4f);
    EXPECT_NEAR(-9.99f, moved.z, 1e-4f);
}

TEST(TarnMathTest, SmoothApproachDoesNotDependOnTheFrameRate)
{
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 120, 0);
    for (float duration : {0.25f, 1.0f, 3.0f})
    {
        SCOPED_TRACE(duration);
        float value = 0;
        Vector3 vector = Vector3::Zero();
        Quaternion rotation = from;
        float angle = 350;
        // Sixty steps of 1/60 second must end where a single step of one second does. This holds
        // when each step scales the remaining gap, so that the factors multiply: with a duration
        // of 3, one second leaves 0.001^(1/3) = 0.1 of the gap and the value ends near 0.9. A lerp
        // by a fixed fraction per frame would fail.
        for (int frame = 0; frame < 60; ++frame)
        {
            value = TarnMath::GetSmoothApproach(value, 1.0f, duration, 1.0f / 60.0f);
            vector = TarnMath::GetSmoothApproach(vector, Vector3(1, 2, 3), duration, 1.0f / 60.0f);
            rotation = TarnMath::GetSmoothApproach(rotation, to, duration, 1.0f / 60.0f);
            angle = TarnMath::GetSmoothApproachAngle(angle, 10, duration, 1.0f / 60.0f);
        }
        EXPECT_NEAR(TarnMath::GetSmoothApproach(0.0f, 1.0f, duration, 1.0f), value, 1e-4f);
        const Vector3 vectorOnce = TarnMath::GetSmoothApproach(Vector3::Zero(), Vector3(1, 2, 3), duration, 1.0f);
        EXPECT_LT(Vector3::Distance(vectorOnce, vector), 1e-4f);
        EXPECT_LT(Quaternion::Angle(TarnMath::GetSmoothApproach(from, to, duration, 1.0f), rotation), 0.05f);
        const float angleOnce = TarnMath::GetSmoothApproachAngle(350, 10, duration, 1.0f);
        EXPECT_NEAR(angleOnce, angle, 1e-3f);
        // The shorter arc from 350 to 10 goes up through 360, never down through 180.
        EXPECT_GT(angle, 350.0f);
    }
}

TEST(TarnMathTest, VolumeAndAngles)
{
    // The gain is in decibels: -20 dB multiplies the amplitude by 10^(-20/20) = 0.1, and 6.0206 dB
    // doubles it.
    EXPECT_NEAR(0.1f, TarnMath::AdjustVolume(1.0f, -20.0f), 1e-6f);
    EXPECT_NEAR(1.0f, TarnMath::AdjustVolume(0.5f, 6.0206f), 1e-4f);

    // Turning from forward to right counts as positive about the up axis, and the opposite turn as
    // negative.
    EXPECT_NEAR(90.0f, TarnMath::GetSignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 1e-4f);
    EXPECT_NEAR(-90.0f, TarnMath::GetSignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), 1e-4f);
    // Flattened onto the ground plane these are Right and Forward.
    EXPECT_NEAR(-90.0f, TarnMath::GetAngleAroundAxis(Vector3(1, 1, 0), Vector3(0, 1, 1), Vector3::Up()), 1e-4f);

    struct Case
    {
        Vector2 v1;
        Vector2 v2;
        float expected;
    };
    // The last two pairs straddle the negative x axis. Each vector is about 0.0573 degrees off it,
    // so the short way is 0.11459 degrees; subtracting the two directions without wrapping would
    // give nearly 360.
    for (const Case& c : {Case{{1, 0}, {0, 1}, 90}, Case{{0, 1}, {1, 0}, -90}, Case{{2, 2}, {2, 2}, 0},
                          Case{{-1, 0.001f}, {-1, -0.001f}, 0.11459f}, Case{{-1, -0.001f}, {-1, 0.001f}, -0.11459f}})
    {
        SCOPED_TRACE(testing::Message() << c.v1.ToString() << " to " << c.v2.ToString());
        EXPECT_NEAR(c.expected, TarnMath::GetAngle(c.v1, c.v2), 1e-3f);
    }
    EXPECT_EQ(Vector2(1.5f, -1), TarnMath::GetMidPoint({1, 0}, {2, -2}));
}

TEST(TarnMathTest, SegmentIntersection)
{
    struct Case
    {
        const char* what;
        Vector2 aStart, aEnd, bStart, bEnd;
        bool crosses;
        Vector2 expected;
    };
    // Overlapping collinear segments have no single crossing point and count as not crossing. The
    // same goes for a segment of zero length, even though its point lies on the other segment.
    const Case cases[] = {
        {"crossing", {0, 0}, {1, 1}, {0, 1}, {1, 0}, true, {0.5f, 0.5f}},
        {"touching at an end", {0, 0}, {2, 0}, {2, -1}, {2, 1}, true, {2, 0}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
        {"degenerate", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, {0, 0}},
        {"lines cross beyond the segments", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts at a value no case expects, so the zeros in the table prove that the output is
        // overwritten even when nothing crosses.
        Vector2 intersection(9, 9);
        EXPECT_EQ(c.crosses, TarnMath::LineSegIntersect(c.aStart, c.aEnd, c.bStart, c.bEnd, intersection));
        ExpectNear(c.expected, intersection);
    }
}

TEST(TarnMathTest, ConstrainSegmentToRect)
{
    const Rect rect(0, 0, 10, 10);
    struct Case
    {
        const char* what;
        Vector2 start, end;
        bool result;
        Vector2 expectedStart, expectedEnd;
    };
    // Ends that lie inside stay put and those outside are moved to the border along the segment.
    // When the segment misses the rectangle, the result is false and both points keep their
    // values.
    const Case cases[] = {
        {"inside", {1, 1}, {9, 9}, true, {1, 1}, {9, 9}},
        {"end beyond the right edge", {5, 5}, {15, 5}, true, {5, 5}, {10, 5}},
        {"start beyond the top edge", {5, 12}, {5, 5}, true, {5, 10}, {5, 5}},
        {"through left and right", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
        {"through the bottom-left corner", {-5, -5}, {5, 5}, true, {0, 0}, {5, 5}},
        {"wholly outside", {20, 20}, {30, 25}, false, {20, 20}, {30, 25}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The function changes its arguments in place, so it works on copies of the table's
        // points.
        Vector2 start = c.start;
        Vector2 end = c.end;
        EXPECT_EQ(c.result, TarnMath::ConstrainLineSegToRect(start, end, rect));
        ExpectNear(c.expectedStart, start);
        ExpectNear(c.expectedEnd, end);
    }
}

TEST(TarnMathTest, RoundToTiesGoToTheEvenMultiple)
{
    struct Case
    {
        float value;
        float increment;
        float expected;
    };
    // 12.5 / 5 is 2.5, which goes to the even 2 and gives 10, while 17.5 / 5 is 3.5, which goes to
    // 4 and gives 20. Rounding halves away from zero would give 15 for the first.
    for (const Case& c : {Case{7, 5, 5}, Case{12.5f, 5, 10}, Case{17.5f, 5, 20}, Case{0.75f, 0.5f, 1},
                          Case{-12.5f, 5, -10}, Case{-13, 5, -15}, Case{2.4f, 1, 2}, Case{103, 20, 100}})
    {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.increment);
        EXPECT_FLOAT_EQ(c.expected, TarnMath::RoundTo(c.value, c.increment));
    }
}
