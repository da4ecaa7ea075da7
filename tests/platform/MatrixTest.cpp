/*
 * Fixes the conventions of the 4x4 matrix: entries are addressed as (row, column) and vectors
 * stand as columns on the right, so a translation sits in column 3. Building on that, the tests
 * compare composed matrices with the same steps done on vectors, take matrices apart again, invert
 * them, and check both projections against a clip cube that runs from -1 to 1 on each axis.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;

namespace
{

// The tolerance is absolute and applies to each entry by itself, so callers pass a looser one for
// matrices whose entries differ widely in size.
void ExpectNearIdentity(const Matrix4x4& m, float tolerance)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            EXPECT_NEAR(m(row, col), row == col ? 1.0f : 0.0f, tolerance) << "at " << row << ", " << col << "\n" << m;
        }
    }
}

TEST(MatrixTest, EntriesAreRowColumnWithColumnVectors)
{
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t(3, 0), 0.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.GetRow(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t * Vector4(0.0f, 0.0f, 0.0f, 1.0f), Vector4(1.0f, 2.0f, 3.0f, 1.0f));

    Matrix4x4 m;
    m.SetColumn(1, {5.0f, 6.0f, 7.0f, 8.0f});
    m.SetRow(2, {9.0f, 10.0f, 11.0f, 12.0f});
    EXPECT_EQ(m(0, 1), 5.0f);
    EXPECT_EQ(m(2, 1), 10.0f); // the row written last wins
    EXPECT_EQ(m(2, 3), 12.0f);
    EXPECT_EQ(m.Transpose()(3, 2), 12.0f);
    // Row and column are each checked against 0 to 3; 4 is the first index past the end.
    EXPECT_THROW((void)m(4, 0), Engine::IndexOutOfRangeException);
    EXPECT_THROW((void)m(0, -1), Engine::IndexOutOfRangeException);
    EXPECT_THROW((void)m.GetColumn(4), Engine::IndexOutOfRangeException);
}

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates)
{
    const Vector3 position(1.0f, -2.0f, 3.0f);
    const Quaternion rotation = Quaternion::Euler(30.0f, 60.0f, -15.0f);
    const Vector3 scale(2.0f, 0.5f, -1.0f);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    for (const Vector3& v : {Vector3::Zero(), Vector3(1.0f, 2.0f, 3.0f), Vector3(-4.0f, 0.5f, 0.0f)})
    {
        SCOPED_TRACE(testing::Message() << v);
        // The same transform written out on vectors. The negative z scale makes it a mirror image
        // as well, which a rotation alone could not produce.
        const Vector3 expected = position + rotation * Vector3::Scale(scale, v);
        EXPECT_LT(Vector3::Distance(m.MultiplyPoint3x4(v), expected), 1e-5f);
        EXPECT_LT(Vector3::Distance(m.MultiplyPoint(v), expected), 1e-5f);
        // A direction has no place, so the translation must not take part and position is left out
        // of the expected value.
        EXPECT_LT(Vector3::Distance(m.MultiplyVector(v), rotation * Vector3::Scale(scale, v)), 1e-5f);
    }
    // Composition applies the right matrix first.
    const Matrix4x4 translateThenScale =
        Matrix4x4::Scale({2.0f, 2.0f, 2.0f}) * Matrix4x4::Translate({1.0f, 0.0f, 0.0f});
    // The point at 1 moves to 2 and then doubles to 4. In the other order it would double to 2 and
    // move to 3.
    EXPECT_EQ(translateThenScale.MultiplyPoint({1.0f, 0.0f, 0.0f}), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_LT(Vector3::Distance(Matrix4x4::Rotate(rotation).MultiplyVector(Vector3::Forward()),
                                rotation * Vector3::Forward()),
              1e-6f);
}

TEST(MatrixTest, DecompositionRecoversTrs)
{
    const Vector3 position(4.0f, 5.0f, -6.0f);
    const Quaternion rotation = Quaternion::Euler(-20.0f, 110.0f, 45.0f);
    // A negative determinant shows that an axis is flipped but not which one. The second case has
    // the minus on x, and scale and rotation must both come back with it there.
    for (const Vector3& scale : {Vector3(1.0f, 2.0f, 3.0f), Vector3(-2.0f, 1.0f, 0.5f)})
    {
        SCOPED_TRACE(testing::Message() << scale);
        const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
        EXPECT_EQ(m.GetPosition(), position);
        EXPECT_LT(Vector3::Distance(m.LossyScale(), scale), 1e-5f);
        EXPECT_LT(Quaternion::Angle(m.GetRotation(), rotation), 1e-3f);
    }
    // A zero matrix has no axes to normalise, so the rotation falls back to identity where a
    // division would give NaN.
    EXPECT_EQ(Matrix4x4::Zero().GetRotation(), Quaternion::Identity());
}

TEST(MatrixTest, InverseUndoesTheTransform)
{
    const Matrix4x4 trs =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f), {2.0f, 3.0f, 0.25f});
    ExpectNearIdentity(trs * trs.Inverse(), 1e-5f);
    ExpectNearIdentity(trs.Inverse() * trs, 1e-5f);

    const Matrix4x4 projection = Matrix4x4::Perspective(75.0f, 1.5f, 0.1f, 500.0f);
    // The last row of a projection is (0, 0, -1, 0), so an inverse that took it to be (0, 0, 0, 1)
    // would pass the TRS checks and fail here.
    ExpectNearIdentity(projection * projection.Inverse(), 1e-4f);

    // A general matrix with every entry in use (determinant 144.25).
    Matrix4x4 general;
    const float rows[4][4] = {
        {2.0f, -1.0f, 0.0f, 3.0f}, {1.0f, 4.0f, -2.0f, 0.5f}, {0.5f, 1.0f, 3.0f, -1.0f}, {-2.0f, 0.0f, 1.0f, 1.5f}};
    for (int row = 0; row < 4; ++row)
    {
        general.SetRow(row, {rows[row][0], rows[row][1], rows[row][2], rows[row][3]});
    }
    EXPECT_FLOAT_EQ(general.Determinant(), 144.25f);
    ExpectNearIdentity(general * general.Inverse(), 1e-4f);
    // The determinants of a matrix and its inverse multiply to 1, which checks the two methods
    // against each other.
    EXPECT_NEAR(general.Determinant() * general.Inverse().Determinant(), 1.0f, 1e-4f);

    // Flattening y makes the determinant 0, so no inverse exists. The zero matrix is the answer
    // then, and callers do not get infinities.
    EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).Inverse(), Matrix4x4::Zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2.0f, 3.0f, 4.0f}).Determinant(), 24.0f);
}

TEST(MatrixTest, PerspectiveMapsNearAndFarToTheClipCube)
{
    const float nearPlane = 0.3f, farPlane = 1000.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(60.0f, 1.5f, nearPlane, farPlane);
    // The cotangent of half the vertical field of view: 30 degrees gives about 1.732. Dividing by
    // the aspect of 1.5 gives the x scale, about 1.155.
    const float f = 1.0f / std::tan(30.0f * Engine::Mathf::Deg2Rad);
    EXPECT_FLOAT_EQ(p(0, 0), f / 1.5f);
    EXPECT_FLOAT_EQ(p(1, 1), f);
    EXPECT_FLOAT_EQ(p(2, 2), -(farPlane + nearPlane) / (farPlane - nearPlane));
    EXPECT_FLOAT_EQ(p(2, 3), -2.0f * farPlane * nearPlane / (farPlane - nearPlane));
    // This entry puts -z into w, and the division by w then makes distant things smaller.
    EXPECT_EQ(p(3, 2), -1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_EQ(p(0, 2), 0.0f);
    EXPECT_EQ(p(3, 0), 0.0f);
    // The camera looks down -z in view space.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, -farPlane}).z, 1.0f, 1e-5f);
    // The top edge of the view at distance 2 maps to y = 1.
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 2.0f * std::tan(30.0f * Engine::Mathf::Deg2Rad), -2.0f}).y, 1.0f, 1e-5f);
}

TEST(MatrixTest, OrthoMapsTheBoxToTheClipCube)
{
    const Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 2.0f, -1.0f, 3.0f, 0.5f, 10.0f);
    // Near and far are distances along -z, so the near plane at 0.5 lies at z = -0.5. Two opposite
    // corners are enough to fix scale and offset on all three axes.
    EXPECT_LT(Vector3::Distance(o.MultiplyPoint({-4.0f, -1.0f, -0.5f}), Vector3(-1.0f, -1.0f, -1.0f)), 1e-6f);
    EXPECT_LT(Vector3::Distance(o.MultiplyPoint({2.0f, 3.0f, -10.0f}), Vector3(1.0f, 1.0f, 1.0f)), 1e-6f);
}

} // namespace
