/*
 * Checks the rotation type against turns that can be worked out by hand: building from Euler
 * angles, axis and angle or direction pairs, composing, reading back and interpolating. Rotated
 * unit vectors pin down the sign and order conventions first, and other tests then use Euler or
 * AngleAxis to build their expected values. Many cases sit where the usual formulas break down,
 * such as poles, opposite vectors, tiny angles and the all-zero quaternion.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Quaternion;
using Engine::Vector3;

namespace
{

// Rotations are compared by the angle between them, never by components: q and -q are one rotation, and
// one rotation can read back as 0 or as 359.9999.
constexpr float kAngleTolerance = 1e-3f;

// Quarter and half turns map axes onto axes, so the sign and order conventions can be read from
// the table without trigonometry.
TEST(QuaternionTest, PositiveAnglesTurnByTheLeftHandRule)
{
    struct Case
    {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0.0f, 90.0f, 0.0f}, Vector3::Forward(), Vector3::Right()},
        {{90.0f, 0.0f, 0.0f}, Vector3::Up(), Vector3::Forward()},
        {{0.0f, 0.0f, 90.0f}, Vector3::Right(), Vector3::Up()},
        {{0.0f, -90.0f, 0.0f}, Vector3::Forward(), Vector3::Left()},
        {{0.0f, 180.0f, 0.0f}, Vector3::Forward(), Vector3::Back()},
        // z first, then x, then y: Right -> Up (z) -> Forward (x) -> Right (y).
        {{90.0f, 90.0f, 90.0f}, Vector3::Right(), Vector3::Right()},
        // Up -> Left (z) -> Left (x) -> Forward (y).
        {{90.0f, 90.0f, 90.0f}, Vector3::Up(), Vector3::Forward()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_LT(Vector3::Distance(Quaternion::Euler(c.euler) * c.input, c.expected), 1e-6f);
    }
}

// Euler is compared with an explicit product, where the rightmost factor acts first. The 512
// combinations include x at 90, -90 and 270, where the y and z turns share one axis, and values
// outside 0 to 360.
TEST(QuaternionTest, EulerAppliesZThenXThenY)
{
    const float angles[] = {-170.0f, -90.0f, -33.0f, 0.0f, 12.5f, 90.0f, 135.0f, 270.0f};
    for (float x : angles)
    {
        for (float y : angles)
        {
            for (float z : angles)
            {
                const Quaternion composed = Quaternion::AngleAxis(y, Vector3::Up()) *
                                            Quaternion::AngleAxis(x, Vector3::Right()) *
                                            Quaternion::AngleAxis(z, Vector3::Forward());
                ASSERT_LT(Quaternion::Angle(Quaternion::Euler(x, y, z), composed), kAngleTolerance)
                    << x << ", " << y << ", " << z;
            }
        }
    }
}

// Components are compared directly here because the choice among equivalent triples is what is
// being tested. An expected 0 that came back as 359.9999 would fail.
TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        Vector3 euler, expected;
    };
    // At x = 90 only y - z matters, so (30, 20) reads as y = 10; at x = -90 it is y + z, which
    // gives 50. A y of 735 loses two full turns and reads as 15.
    const Case cases[] = {
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
        {{-90.0f, 0.0f, 0.0f}, {270.0f, 0.0f, 0.0f}},
        {{0.0f, -10.0f, 0.0f}, {0.0f, 350.0f, 0.0f}},
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 359.0f}},
        {{0.0f, 720.0f + 15.0f, 0.0f}, {0.0f, 15.0f, 0.0f}},
        // x beyond 90 reads as the equivalent (180 - x, y + 180, z + 180).
        {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},
        // At the poles z folds into y.
        {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
        {{90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
        {{-90.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Euler" << c.euler);
        const Vector3 read = Quaternion::Euler(c.euler).EulerAngles();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(read[i], c.expected[i], 2e-3f) << "component " << i << " of " << read;
        }
    }
}

// The triple read back may differ from the one put in, so the rotations are compared and the
// components are only checked for range.
TEST(QuaternionTest, EulerRoundTripsIncludingNearThePoles)
{
    const float xs[] = {-90.0f, -89.99995f, -89.999f, -45.0f, -1e-5f, 0.0f, 1e-5f, 45.0f, 89.999f, 89.99995f, 90.0f};
    const float others[] = {-1e-5f, 0.0f, 1e-5f, 10.0f, 179.999f, 180.0f, 200.0f, 359.999f};
    for (float x : xs)
    {
        for (float y : others)
        {
            for (float z : others)
            {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 read = q.EulerAngles();
                for (int i = 0; i < 3; ++i)
                {
                    ASSERT_GE(read[i], 0.0f) << x << ", " << y << ", " << z;
                    // The upper bound is strict, which tiny negative angles put to the test: -1e-5
                    // + 360 rounds to exactly 360 in float, so simply adding a turn is not enough.
                    ASSERT_LT(read[i], 360.0f) << x << ", " << y << ", " << z;
                }
                ASSERT_LT(Quaternion::Angle(Quaternion::Euler(read), q), kAngleTolerance)
                    << x << ", " << y << ", " << z << " read back as " << read;
            }
        }
    }
    // The all-zero quaternion holds no rotation to read, so it reports zero angles, as the
    // identity does.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).EulerAngles(), Vector3::Zero());
}

TEST(QuaternionTest, FromToRotationIsTheShortestTurnIncludingOppositeVectors)
{
    struct Case
    {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product, which gives no axis to turn about, and the last
    // pair is nearly opposite, where the cross product is tiny. The pair with a factor of 3 shows
    // that length does not matter.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right() * 3.0f},
        {Vector3(1.0f, 2.0f, 3.0f), Vector3(-2.0f, 0.5f, 1.0f)},
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {Vector3(1.0f, 2.0f, 3.0f), Vector3(-1.0f, -2.0f, -3.0f)},
        {Vector3::Forward(), Vector3(1e-6f, 0.0f, -1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
        EXPECT_LT(Vector3::Distance(q * c.from.Normalized(), c.to.Normalized()), 1e-5f);
        // Reaching the target is not enough, since an extra twist about it would go unnoticed.
        // Requiring the turn to equal the angle between the vectors rules that out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), kAngleTolerance);
    }
    // Turning Forward round to Back goes about Up, so the view stays upright.
    EXPECT_LT(Vector3::Distance(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(),
                                Vector3::Up()),
              1e-6f);
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpInPlane)
{
    struct Case
    {
        Vector3 forward, up;
    };
    // The last pair is not perpendicular, so the resulting up cannot equal the given one; it can
    // only lie in the plane of forward and up.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},
        {Vector3(1.0f, 1.0f, 1.0f), Vector3::Up()},
        {Vector3(0.0f, -0.5f, 2.0f), Vector3(1.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_LT(Vector3::Distance(q * Vector3::Forward(), c.forward.Normalized()), 1e-6f);
        const Vector3 up = q * Vector3::Up();
        // The cross product is the normal of that plane, so a zero dot product places the rotated
        // up inside it. The positive dot product below then picks the upright side rather than the
        // upside-down one.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).Normalized()), 0.0f, 1e-6f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              kAngleTolerance);
    // Degenerate input gives a usable rotation, never NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // With forward along up there is no plane to level against, so only the forward direction is
    // checked and the roll is left open.
    const Quaternion straightUp = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
    EXPECT_LT(Vector3::Distance(straightUp * Vector3::Forward(), Vector3::Up()), 1e-6f);
}

TEST(QuaternionTest, CompositionAppliesTheRightOperandFirst)
{
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // Pitch first takes Forward to Down, which yaw leaves alone; yaw first takes it to Right.
    EXPECT_LT(Vector3::Distance((yaw * pitch) * Vector3::Forward(), Vector3::Down()), 1e-6f);
    // Yaw takes Forward to Right, which is the pitch axis, so the pitch leaves it there. The two
    // orders end on different axes, so a swapped product cannot pass.
    EXPECT_LT(Vector3::Distance((pitch * yaw) * Vector3::Forward(), Vector3::Right()), 1e-6f);
    const Vector3 v(0.3f, -2.0f, 5.0f);
    // A vector off the axes confirms that rotating by the product equals rotating twice.
    EXPECT_LT(Vector3::Distance((yaw * pitch) * v, yaw * (pitch * v)), 1e-5f);
}

TEST(QuaternionTest, InverseUndoesTheRotation)
{
    const Quaternion q = Quaternion::Euler(10.0f, 200.0f, -35.0f);
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_LT(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::Identity()), kAngleTolerance);
    EXPECT_LT(Vector3::Distance(Quaternion::Inverse(q) * (q * v), v), 1e-5f);
    // Dividing by the squared length would give NaN here; the inverse of all zeros must stay all
    // zeros.
    EXPECT_TRUE(Quaternion::Inverse(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)).IsZero());
}

// Rotating by, normalising or substituting for an all-zero quaternion acts as the identity, while
// OrIdentity hands a real rotation back unchanged. IsZero still tells the two apart.
TEST(QuaternionTest, AllZeroRotationCountsAsIdentity)
{
    const Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(zero.IsZero());
    EXPECT_FALSE(Quaternion::Identity().IsZero());
    EXPECT_EQ(zero.OrIdentity(), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Euler(0.0f, 30.0f, 0.0f).OrIdentity(), Quaternion::Euler(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(zero * Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(zero.Normalized(), Quaternion::Identity());
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
}

// At 0.001 degrees the cosine of the half angle differs from 1 by about 4e-11, which a float
// cannot hold, so an arc cosine of the dot product would return 0. The tolerance scales with the
// angle to catch that. The axis is not unit length, so AngleAxis has to normalise it.
TEST(QuaternionTest, AngleIsExactForSmallTurnsAndIgnoresSign)
{
    for (float degrees : {1e-3f, 0.01f, 0.1f, 1.0f, 90.0f, 179.9f, 180.0f})
    {
        SCOPED_TRACE(degrees);
        const Quaternion q = Quaternion::AngleAxis(degrees, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), degrees, degrees * 1e-4f);
    }
    const Quaternion q = Quaternion::Euler(20.0f, 30.0f, 40.0f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-6f);
    // 270 degrees one way is 90 the other.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270.0f, Vector3::Up())), 90.0f, 1e-3f);
}

// The ends are 90 degrees of yaw apart, so t = 0.5 is 10 + 45 = 55, and t outside 0 to 1 sticks to
// the nearer end.
TEST(QuaternionTest, SlerpHitsItsEndsClampsAndTakesTheShorterArc)
{
    const Quaternion a = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion b = Quaternion::Euler(0.0f, 100.0f, 0.0f);
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    struct Case
    {
        float t;
        float expectedYaw;
    };
    const Case clamped[] = {{0.0f, 10.0f}, {1.0f, 100.0f}, {0.5f, 55.0f}, {-1.0f, 10.0f}, {2.0f, 100.0f}};
    for (const Case& c : clamped)
    {
        SCOPED_TRACE(c.t);
        const Quaternion expected = Quaternion::Euler(0.0f, c.expectedYaw, 0.0f);
        EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, c.t), expected), kAngleTolerance);
        // Negating the target leaves the rotation alone but makes the dot product with a negative.
        // Blending the raw components would then go the long way round.
        EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, negatedB, c.t), expected), kAngleTolerance);
        // By symmetry a normalised linear blend meets the spherical one at the midpoint, so that
        // case gets the tight tolerance.
        EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, b, c.t), expected), c.t == 0.5f ? kAngleTolerance : 1.0f);
    }
    // Unclamped, t = 2 carries on past the end: 10 + 2 * 90 = 190.
    EXPECT_LT(Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 190.0f, 0.0f)),
              kAngleTolerance);
    // Equal ends make the sine in the usual slerp weights zero, so this case must not divide by
    // it.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, a, 0.3f), a), kAngleTolerance);
    // Lerp's result is unit length even halfway between distant rotations.
    const Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    // The plain average would have a squared length of about 0.854, as the two quaternions lie 45
    // degrees apart.
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot)
{
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // The third argument is the largest step in degrees: 30 of the 90 are taken, while 500 stops
    // at the target. Starting at the target gives it back exactly.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30.0f)), 30.0f, kAngleTolerance);
    EXPECT_LT(Quaternion::Angle(Quaternion::RotateTowards(from, to, 500.0f), to), kAngleTolerance);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(QuaternionTest, ToAngleAxisRoundTrips)
{
    const Vector3 axis = Vector3(1.0f, -2.0f, 0.5f).Normalized();
    float angle = 0.0f;
    Vector3 readAxis;
    Quaternion::AngleAxis(123.0f, axis).ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 123.0f, 1e-3f);
    EXPECT_LT(Vector3::Distance(readAxis, axis), 1e-6f);
    // Both outputs still hold the values from the first call, so the identity has to overwrite
    // them. It has no axis of its own, and Right is the agreed answer.
    Quaternion::Identity().ToAngleAxis(angle, readAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(readAxis, Vector3::Right());
}

} // namespace
