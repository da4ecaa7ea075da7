/*
 * Holds the vector operations that need roots, trigonometry or text. Magnitude sums squares in
 * double and rounds to float at the end; Distance and Normalized build on it, while MoveTowards
 * and ClampMagnitude decide by float squared lengths. Angle hands double-precision cross and dot
 * products to AngleFromParts, and SignedAngle adds the sign. Text flows from the stream operators
 * through ToString to FormatTuple.
 */
#include "platform/math/Vector.h"

#include "platform/core/Format.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace Engine
{

namespace
{

// The length must exceed this, so a vector of exactly this length, or one whose length is NaN,
// also normalizes to zero.
constexpr float kNormalizeMinLength = 1e-5f;
// Below this product of lengths a direction is meaningless and angles read as 0.
constexpr double kAngleMinLengthProduct = 1e-15;

// atan2(|a x b|, a . b) keeps full precision near 0 and 180 degrees, where acos of the dot does not.
float AngleFromParts(double crossLength, double dot, double lengthProduct)
{
    // The inputs need not be unit length, because a common scale cancels in atan2: (1, 0) and (0,
    // 2) give cross 2 and dot 0, hence 90. With crossLength never negative, the result stays
    // within 0 to 180.
    if (lengthProduct < kAngleMinLengthProduct)
    {
        return 0.0f;
    }
    return static_cast<float>(std::atan2(crossLength, dot) * DegreesPerRadian);
}

} // namespace

std::string FormatTuple(std::initializer_list<float> values)
{
    std::string text = "(";
    // Empty for the first value, so no comma leads the list; an empty list gives "()".
    const char* separator = "";
    for (float value : values)
    {
        text += separator;
        text += FormatFloat(value);
        separator = ", ";
    }
    text += ")";
    return text;
}

// Vector2

float Vector2::Magnitude() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

Vector2 Vector2::Normalized() const
{
    const float length = Magnitude();
    return length > kNormalizeMinLength ? *this / length : Zero();
}

std::string Vector2::ToString() const
{
    return FormatTuple({x, y});
}

float Vector2::Distance(const Vector2& a, const Vector2& b)
{
    return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test also guards the division below. Arrival returns target itself, free of
    // rounding. From (0, 0) to (3, 4) with a step of 2, 25 exceeds 4 and the result is about (1.2,
    // 1.6).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to)
{
    const double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
    const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
    // abs drops the turning direction, which SignedAngle restores from the same cross product.
    return AngleFromParts(std::abs(cross), dot, static_cast<double>(from.Magnitude()) * to.Magnitude());
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to)
{
    // From (1, 0) to (0, 1) the cross product is 1, giving +90; swapping the arguments gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal)
{
    // For direction (1, -1) and normal (0, 1) the dot is -1, so 2 * (0, 1) is added and the result
    // is (1, 1).
    return -2.0f * Dot(normal, direction) * normal + direction;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength)
{
    // Comparing squares avoids the root when v is already short enough. (3, 4) limited to 2 has 25
    // > 4 and becomes about (1.2, 1.6).
    return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
}

// Vector3

float Vector3::Magnitude() const
{
    return static_cast<float>(
        std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z));
}

Vector3 Vector3::Normalized() const
{
    const float length = Magnitude();
    return length > kNormalizeMinLength ? *this / length : Zero();
}

std::string Vector3::ToString() const
{
    return FormatTuple({x, y, z});
}

float Vector3::Distance(const Vector3& a, const Vector3& b)
{
    return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // Same rule as the 2D version: snap to target when the step reaches it, and never divide by a
    // zero distance.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    const double ax = from.x, ay = from.y, az = from.z;
    const double bx = to.x, by = to.y, bz = to.z;
    // Products of two floats are exact in double, so nearly parallel vectors lose little when the
    // terms cancel.
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    return AngleFromParts(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz,
                          static_cast<double>(from.Magnitude()) * to.Magnitude());
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    // The sign alone is taken from axis, so its length does not scale the angle.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal)
{
    const float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon)
    {
        return Zero();
    }
    // Dividing by the squared length lets onNormal have a length other than 1: v = (3, 4, 0) on
    // (2, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal)
{
    // Project returns zero for a near-zero normal, in which case v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal)
{
    return -2.0f * Dot(normal, direction) * normal + direction;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength)
{
    return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
}

// Vector4

float Vector4::Magnitude() const
{
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                        static_cast<double>(z) * z + static_cast<double>(w) * w));
}

Vector4 Vector4::Normalized() const
{
    const float length = Magnitude();
    // The length includes w, so a large w shrinks x, y and z too.
    return length > kNormalizeMinLength ? *this / length : Zero();
}

std::string Vector4::ToString() const
{
    return FormatTuple({x, y, z, w});
}

float Vector4::Distance(const Vector4& a, const Vector4& b)
{
    return (a - b).Magnitude();
}

std::ostream& operator<<(std::ostream& out, const Vector2& v)
{
    // Written as one finished string, so the stream's precision setting does not alter the
    // numbers.
    return out << v.ToString();
}

std::ostream& operator<<(std::ostream& out, const Vector3& v)
{
    return out << v.ToString();
}

std::ostream& operator<<(std::ostream& out, const Vector4& v)
{
    return out << v.ToString();
}

} // namespace Engine
