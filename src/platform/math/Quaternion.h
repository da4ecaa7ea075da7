#pragma once
// Rotations as unit quaternions {x, y, z, w} in the engine's left-handed space (x right, y up, z forward).
//
// A positive angle about an axis turns by the left-hand rule: AngleAxis(90, Up) takes Forward to Right,
// AngleAxis(90, Right) takes Up to Forward, AngleAxis(90, Forward) takes Right to Up. Euler angles are
// in degrees and apply z first, then x, then y:
//     Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)
// and EulerAngles() reads each component back in [0, 360). `a * b` applies b first, then a.
//
// Authored data may hold an all-zero quaternion; callers take it as the identity (OrIdentity()).
// The default constructor gives the identity.

#include "platform/math/Vector.h"

#include <iosfwd>
#include <string>

namespace Engine
{

struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Rotation by Euler angles in degrees: z about Forward, then x about Right, then y about Up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation of `angle` degrees about `axis` (normalized here); the identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// The shortest rotation taking the direction of `from` to the direction of `to`. Opposite vectors
    /// turn 180 degrees about the perpendicular nearest to Up (about Right when `from` is vertical).
    /// The identity when either vector is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// The rotation whose Forward is `forward` and whose Up lies in the plane of `forward` and `up`.
    /// The identity for a zero forward; when `up` is parallel to forward, FromToRotation(Forward, forward).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    /// The rotation that takes Right, Up and Forward to the given orthonormal axes (the columns of its
    /// rotation matrix). For axes that are not orthonormal the result is only approximate (but of unit length).
    static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
    /// The inverse rotation (conjugate over squared norm); a zero quaternion stays zero.
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees, [0, 180], of the rotation taking a to b. Exact for small angles too.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1]; the result is normalized.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Component-wise interpolation along the shorter arc, t clamped, then normalized.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from towards to by at most maxDegreesDelta degrees, without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation. At the
    /// poles (x = 90 or 270) z reads 0. A zero quaternion reads (0, 0, 0).
    Vector3 EulerAngles() const;
    /// Angle in degrees, [0, 360), and unit axis; the identity gives 0 about Right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Unit length; a (nearly) zero quaternion gives the identity.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    /// This rotation, or the identity when all four components are zero.
    constexpr Quaternion OrIdentity() const { return IsZero() ? Identity() : *this; }
    std::string ToString() const;
};

/// Composition: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by q (q is taken as unit length; a zero quaternion leaves v unchanged).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v)
{
    // v + w t + q.xyz x t, with t = 2 (q.xyz x v).
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b)
{
    return a = a * b;
}

/// Exact component comparison; q and -q are the same rotation but compare unequal (use Angle).
constexpr bool operator==(const Quaternion& a, const Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

} // namespace Engine
