#pragma once
// 4x4 float matrices for transforms and projections.
//
// Column-vector convention: M * v, so TRS(t, r, s) scales first, then rotates, then translates, and
// A * B applies B first. m(row, col) reads an entry; storage is column-major (elements[col * 4 + row]).
// Projections map view space, where the camera looks down -z, to clip space with z in [-1, 1].

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

#include <array>
#include <iosfwd>
#include <string>

namespace Engine
{

struct Matrix4x4
{
    /// Column-major entries; the default matrix is all zero.
    std::array<float, 16> elements{};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
        : elements{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
                   column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w}
    {
    }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity()
    {
        return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    /// Entry at (row, col), each 0 to 3; other indices throw IndexOutOfRangeException.
    constexpr float& operator()(int row, int col) { return elements[CheckedIndex(row, col)]; }
    constexpr float operator()(int row, int col) const { return elements[CheckedIndex(row, col)]; }

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    /// Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    /// The rotation matrix of a unit quaternion.
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Perspective projection with a vertical field of view in degrees: P(0,0) = f / aspect, P(1,1) = f with
    /// f = 1 / tan(fov / 2), P(2,2) = -(far + near) / (far - near), P(2,3) = -2 far near / (far - near),
    /// P(3,2) = -1, every other entry 0.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection of the box [left, right] x [bottom, top] x [-near, -far] to the clip cube.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    /// The inverse, computed in double; the zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    bool IsIdentity() const { return *this == Identity(); }

    /// M * (p, 1) divided by the resulting w (a w of 0 gives infinities, as the division does).
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// M * (p, 1) ignoring the bottom row: the fast form for affine transforms.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// The upper 3x3 applied to a direction (no translation).
    Vector3 MultiplyVector(const Vector3& vector) const;

    /// Lossy decomposition of an affine TRS matrix: the translation column.
    Vector3 GetPosition() const;
    /// The rotation left after dividing out the scale; a negative determinant is taken as a mirrored x.
    /// The identity when a column is zero.
    Quaternion GetRotation() const;
    /// Lengths of the first three columns, x negated when the determinant is negative.
    Vector3 LossyScale() const;

    /// Four rows, each in the vector text form, separated by new lines.
    std::string ToString() const;

    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.elements == b.elements; }

private:
    static constexpr int CheckedIndex(int row, int col)
    {
        return row >= 0 && row < 4 && col >= 0 && col < 4 ? col * 4 + row
                                                          : throw IndexOutOfRangeException("Invalid matrix index.");
    }
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                sum += a.elements[k * 4 + row] * b.elements[col * 4 + k];
            }
            result.elements[col * 4 + row] = sum;
        }
    }
    return result;
}

constexpr Vector4 operator*(const Matrix4x4& m, const Vector4& v)
{
    const auto& e = m.elements;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w, e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
            e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w, e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w};
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

} // namespace Engine
