/*
 * Builds, inverts, applies and takes apart 4x4 float matrices. TRS assembles scaled, rotated axes
 * and a translation as columns, while Perspective and Ortho fill in projection entries directly.
 * Inverse and Determinant share one cofactor expansion in double and narrow to float at the end.
 * On the way back, GetRotation depends on LossyScale for both column lengths and the mirror sign,
 * so those two must keep agreeing on which axis carries the flip.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace Engine
{

namespace
{

// Guards the row and column accessors, whose plain array indexing would not notice a bad index:
// GetRow(4) would start at elements[4], which is row 0 of column 1.
void CheckVectorIndex(int index)
{
    if (index < 0 || index > 3)
    {
        throw IndexOutOfRangeException("Invalid matrix column or row index.");
    }
}

// Laplace expansion by the 2x2 minors of the top two rows (s) and the bottom two rows (c), in double.
struct Expansion
{
    double a[16];
    // Both sets number their column pairs alike: 01, 02, 03, 12, 13, 23. Inverse relies on this
    // order as well.
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
    double det;

    explicit Expansion(const Matrix4x4& m)
    {
        for (int i = 0; i < 16; ++i)
        {
            a[i] = m.elements[static_cast<std::size_t>(i)];
        }
        s0 = At(0, 0) * At(1, 1) - At(1, 0) * At(0, 1);
        s1 = At(0, 0) * At(1, 2) - At(1, 0) * At(0, 2);
        s2 = At(0, 0) * At(1, 3) - At(1, 0) * At(0, 3);
        s3 = At(0, 1) * At(1, 2) - At(1, 1) * At(0, 2);
        s4 = At(0, 1) * At(1, 3) - At(1, 1) * At(0, 3);
        s5 = At(0, 2) * At(1, 3) - At(1, 2) * At(0, 3);
        c5 = At(2, 2) * At(3, 3) - At(3, 2) * At(2, 3);
        c4 = At(2, 1) * At(3, 3) - At(3, 1) * At(2, 3);
        c3 = At(2, 1) * At(3, 2) - At(3, 1) * At(2, 2);
        c2 = At(2, 0) * At(3, 3) - At(3, 0) * At(2, 3);
        c1 = At(2, 0) * At(3, 2) - At(3, 0) * At(2, 2);
        c0 = At(2, 0) * At(3, 1) - At(3, 0) * At(2, 1);
        // Each top minor meets the bottom minor of the two columns it leaves out, so s0 (columns
        // 0, 1) pairs with c5 (columns 2, 3). The minus signs fall on the odd column permutations.
        det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    }

    double At(int row, int col) const { return a[col * 4 + row]; }
};

Vector3 ColumnXyz(const Matrix4x4& m, int col)
{
    return {m(0, col), m(1, col), m(2, col)};
}

} // namespace

Vector4 Matrix4x4::GetColumn(int index) const
{
    CheckVectorIndex(index);
    return {elements[index * 4], elements[index * 4 + 1], elements[index * 4 + 2], elements[index * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const
{
    CheckVectorIndex(index);
    // Neighbours in a row lie four elements apart, so row 1 reads elements 1, 5, 9 and 13.
    return {elements[index], elements[4 + index], elements[8 + index], elements[12 + index]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column)
{
    CheckVectorIndex(index);
    for (int row = 0; row < 4; ++row)
    {
        elements[index * 4 + row] = column[row];
    }
}

void Matrix4x4::SetRow(int index, const Vector4& row)
{
    CheckVectorIndex(index);
    for (int col = 0; col < 4; ++col)
    {
        elements[col * 4 + index] = row[col];
    }
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    const Vector3 right = rotation * Vector3::Right() * scale.x;
    const Vector3 up = rotation * Vector3::Up() * scale.y;
    const Vector3 forward = rotation * Vector3::Forward() * scale.z;
    // The axes get w = 0 and the position w = 1, which leaves the bottom row as 0, 0, 0, 1, the
    // form MultiplyPoint3x4 assumes.
    return {Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(forward, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset)
{
    Matrix4x4 m = Identity();
    m.SetColumn(3, Vector4(offset, 1.0f));
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation)
{
    return TRS(Vector3::Zero(), rotation, Vector3::One());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale)
{
    Matrix4x4 m;
    m(0, 0) = scale.x;
    m(1, 1) = scale.y;
    m(2, 2) = scale.z;
    m(3, 3) = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // With near 1 and far 3 this entry is -2 and the next is -3. A point at z = -1 gets clip z -1
    // and w 1, giving -1; one at z = -3 gets 3 and w 3, giving 1.
    m(2, 2) = -(farPlane + nearPlane) / depth;
    m(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // Copies -z into w, so the later division by w shrinks distant points.
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4x4 m = Identity();
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    // With near 1 and far 3 the scale is -1 and the offset in m(2, 3) is -2, so z = -1 maps to -1
    // and z = -3 to 1. The bottom row stays that of the identity, so w remains 1.
    m(2, 2) = -2.0f / (farPlane - nearPlane);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Matrix4x4 Matrix4x4::Inverse() const
{
    const Expansion e(*this);
    // The test is for exactly zero, so a tiny but valid scale still inverts: 1e-5 on each axis
    // gives a determinant near 1e-15. NaN or infinite determinants also end here.
    if (e.det == 0.0 || !std::isfinite(e.det))
    {
        return Zero();
    }
    const double inv = 1.0 / e.det;
    // The adjugate, that is, the cofactors already transposed. Its left two columns use the bottom
    // minors and its right two the top minors. For Scale(2, 4, 5), r[0][0] is 4 * 5 = 20 and the
    // determinant 40, giving 0.5.
    const double r[4][4] = {{(e.At(1, 1) * e.c5 - e.At(1, 2) * e.c4 + e.At(1, 3) * e.c3),
                             (-e.At(0, 1) * e.c5 + e.At(0, 2) * e.c4 - e.At(0, 3) * e.c3),
                             (e.At(3, 1) * e.s5 - e.At(3, 2) * e.s4 + e.At(3, 3) * e.s3),
                             (-e.At(2, 1) * e.s5 + e.At(2, 2) * e.s4 - e.At(2, 3) * e.s3)},
                            {(-e.At(1, 0) * e.c5 + e.At(1, 2) * e.c2 - e.At(1, 3) * e.c1),
                             (e.At(0, 0) * e.c5 - e.At(0, 2) * e.c2 + e.At(0, 3) * e.c1),
                             (-e.At(3, 0) * e.s5 + e.At(3, 2) * e.s2 - e.At(3, 3) * e.s1),
                             (e.At(2, 0) * e.s5 - e.At(2, 2) * e.s2 + e.At(2, 3) * e.s1)},
                            {(e.At(1, 0) * e.c4 - e.At(1, 1) * e.c2 + e.At(1, 3) * e.c0),
                             (-e.At(0, 0) * e.c4 + e.At(0, 1) * e.c2 - e.At(0, 3) * e.c0),
                             (e.At(3, 0) * e.s4 - e.At(3, 1) * e.s2 + e.At(3, 3) * e.s0),
                             (-e.At(2, 0) * e.s4 + e.At(2, 1) * e.s2 - e.At(2, 3) * e.s0)},
                            {(-e.At(1, 0) * e.c3 + e.At(1, 1) * e.c1 - e.At(1, 2) * e.c0),
                             (e.At(0, 0) * e.c3 - e.At(0, 1) * e.c1 + e.At(0, 2) * e.c0),
                             (-e.At(3, 0) * e.s3 + e.At(3, 1) * e.s1 - e.At(3, 2) * e.s0),
                             (e.At(2, 0) * e.s3 - e.At(2, 1) * e.s1 + e.At(2, 2) * e.s0)}};
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            result(row, col) = static_cast<float>(r[row][col] * inv);
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const
{
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            result(row, col) = (*this)(col, row);
        }
    }
    return result;
}

float Matrix4x4::Determinant() const
{
    // Narrowing can round a tiny determinant to 0 although Inverse, which tests the double, still
    // succeeds; a uniform scale of 1e-16 does this.
    return static_cast<float>(Expansion(*this).det);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const
{
    const Vector4 result = *this * Vector4(point, 1.0f);
    return Vector3(result) / result.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const
{
    return MultiplyVector(point) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const
{
    const auto& e = elements;
    return {e[0] * vector.x + e[4] * vector.y + e[8] * vector.z, e[1] * vector.x + e[5] * vector.y + e[9] * vector.z,
            e[2] * vector.x + e[6] * vector.y + e[10] * vector.z};
}

Vector3 Matrix4x4::GetPosition() const
{
    return ColumnXyz(*this, 3);
}

Quaternion Matrix4x4::GetRotation() const
{
    const Vector3 scale = LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
    {
        return Quaternion::Identity();
    }
    // Dividing by a negative scale.x turns the x axis round, so a mirrored matrix still hands
    // FromBasis a proper rotation.
    return Quaternion::FromBasis(ColumnXyz(*this, 0) / scale.x, ColumnXyz(*this, 1) / scale.y,
                                 ColumnXyz(*this, 2) / scale.z);
}

Vector3 Matrix4x4::LossyScale() const
{
    const Vector3 x = ColumnXyz(*this, 0), y = ColumnXyz(*this, 1), z = ColumnXyz(*this, 2);
    // The triple product is the determinant of the upper 3x3. Lengths cannot show which axis was
    // mirrored, so Scale(1, -2, 1) reads back as (-1, 2, 1), and GetRotation makes up the
    // difference with a half turn about z.
    const float sign = Vector3::Dot(x, Vector3::Cross(y, z)) < 0.0f ? -1.0f : 1.0f;
    return {sign * x.Magnitude(), y.Magnitude(), z.Magnitude()};
}

std::string Matrix4x4::ToString() const
{
    std::string text;
    for (int row = 0; row < 4; ++row)
    {
        if (row > 0)
        {
            text += "\n";
        }
        const Vector4 r = GetRow(row);
        text += FormatTuple({r.x, r.y, r.z, r.w});
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m)
{
    return out << m.ToString();
}

} // namespace Engine
