/*
 * Fixes the behaviour of the two-, three- and four-component vectors with small worked values. The
 * cases concentrate on the edges: vectors too short or too long to normalize naively, angles near
 * 0 and 180 degrees, steps that would pass their target, zero-length directions and indices out of
 * range. Each test builds its own values, so none depends on another.
 */
#include "platform/math/Vector.h"

#include <gtest/gtest.h>

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace
{

TEST(VectorTest, NormalizedIsUnitLengthOrZeroForTinyVectors)
{
    EXPECT_EQ(Vector3(3.0f, 0.0f, 4.0f).Normalized(), Vector3(0.6f, 0.0f, 0.8f));
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // The cut-off for a vector too short to have a direction lies between 9e-6, which gives zero,
    // and 2e-5, which still gives a unit vector.
    EXPECT_EQ(Vector3(9e-6f, 0.0f, 0.0f).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(2e-5f, 0.0f, 0.0f).Normalized(), Vector3::Right());
    // The squared length overflows float here; the direction must survive.
    EXPECT_EQ(Vector3(1e30f, 0.0f, 0.0f).Normalized(), Vector3::Right());
    EXPECT_EQ(Vector2(0.0f, 5e-6f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2(0.0f, -3.0f).Normalized(), -Vector2::Up());
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 2.0f).Normalized(), Vector4(0.0f, 0.0f, 0.0f, 1.0f));

    Vector3 v(0.0f, 0.0f, -7.0f);
    // Normalize changes the vector in place, whereas Normalized above returns a new one.
    v.Normalize();
    EXPECT_EQ(v, Vector3::Back());
}

TEST(VectorTest, SpaceIsLeftHandedWithYUpAndZForward)
{
    // The axis order fixes the signs: swapping the two operands of a cross product would give the
    // opposite direction.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    // The sign is positive when Cross(from, to) points along the given axis. Forward x Right is
    // Up, hence +90; the reversed pair gives -90.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
}

TEST(VectorTest, AngleIsPreciseAcrossItsRange)
{
    struct Case
    {
        Vector3 from, to;
        float expected, tolerance;
    };
    // Angles are in degrees and ignore length, as the vector of length 5 shows. The small offset
    // of 1e-4 radians is 1e-4 * 57.29578 = 0.005729578 degrees. Next to 180 the tolerance is wider
    // because neighbouring floats there are about 1.5e-5 apart. A zero vector has no direction and
    // yields 0.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Forward(), 0.0f, 0.0f},
        {Vector3::Forward(), Vector3::Right() * 5.0f, 90.0f, 1e-5f},
        {Vector3::Forward(), Vector3::Back(), 180.0f, 0.0f},
        // 1e-4 radians: acos of the dot would read 0 or be off by far more than the tolerance.
        {Vector3::Forward(), Vector3(1e-4f, 0.0f, 1.0f), 0.005729578f, 1e-8f},
        {Vector3::Forward(), Vector3(1e-4f, 0.0f, -1.0f), 179.99427f, 1e-4f},
        {Vector3::Zero(), Vector3::Up(), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, c.tolerance);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2(1.0f, 0.0f), Vector2(1.0f, 1e-4f)), 0.005729578f, 1e-8f);
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeNeverOvershoot)
{
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(0.0f, 0.0f, 10.0f), 3.0f), Vector3(0.0f, 0.0f, 3.0f));
    // A step of 30 over a distance of 10 lands on the target. When both points coincide, as in the
    // next check, there is no direction to move in and the point is returned.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(0.0f, 0.0f, 10.0f), 30.0f), Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::One(), Vector3::One(), 1.0f), Vector3::One());
    EXPECT_EQ(Vector2::MoveTowards(Vector2::Zero(), Vector2(4.0f, 0.0f), 1.0f), Vector2(1.0f, 0.0f));
    // The length is 10, so the vector is scaled by 5 / 10. The next one, of length 0.5, is under
    // the limit and must not be stretched to it.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 6.0f, 8.0f), 5.0f), Vector3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.3f, 0.4f), 5.0f), Vector3(0.0f, 0.3f, 0.4f));
}

TEST(VectorTest, ProjectionsAndReflection)
{
    const Vector3 v(2.0f, 3.0f, 4.0f);
    // The length of the direction must cancel out: dot 6 over squared length 4 is 1.5, and 1.5 *
    // (0, 2, 0) = (0, 3, 0).
    EXPECT_EQ(Vector3::Project(v, Vector3::Up() * 2.0f), Vector3(0.0f, 3.0f, 0.0f));
    // A zero direction would mean dividing by zero; the result is zero instead.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(2.0f, 0.0f, 4.0f));
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::Up()), Vector3(1.0f, 1.0f, 0.0f));
    // Lerp holds the factor 2 to 1 and stops at the end point; the unclamped form goes on to twice
    // the distance.
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), v, 2.0f), v);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), v, 2.0f), v * 2.0f);
    EXPECT_EQ(Vector3::Scale(v, Vector3(1.0f, 0.0f, -1.0f)), Vector3(2.0f, 0.0f, -4.0f));
}

TEST(VectorTest, ConversionsAndIndexing)
{
    EXPECT_EQ(Vector2(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f));
    // Widening fills z with 0, and narrowing above drops it without complaint.
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector4(Vector3(1.0f, 2.0f, 3.0f), 1.0f), Vector4(1.0f, 2.0f, 3.0f, 1.0f));

    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 7.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 10.0f);
    // The first bad index equals the number of components. The cast to void only discards the
    // result.
    EXPECT_THROW((void)v[3], Engine::IndexOutOfRangeException);
    EXPECT_THROW((void)v[-1], Engine::IndexOutOfRangeException);
    EXPECT_THROW((void)Vector2()[2], Engine::IndexOutOfRangeException);
    EXPECT_THROW((void)Vector4()[4], Engine::IndexOutOfRangeException);
}

TEST(VectorTest, TextFormUsesTheGeneralFloatFormat)
{
    EXPECT_EQ(Vector3(1.0f, 2.5f, -3.0f).ToString(), "(1, 2.5, -3)");
    // Large values switch to an exponent with a sign and at least two digits, and whole numbers
    // print without a decimal point.
    EXPECT_EQ(Vector2(0.1f, 1e7f).ToString(), "(0.1, 1E+07)");
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 1.0f).ToString(), "(0, 0, 0, 1)");
}

} // namespace
