/*
 * The arithmetic is constexpr and inline, so vectors can be built and combined in constant
 * expressions; roots, angles and text are only declared here. Member functions cover measures and
 * blends, while the free operators supply the arithmetic that both they and callers use. Each
 * compound operator is written through its binary one, so the component formulas live in one
 * place. Conversions between sizes are explicit, which keeps a vector from silently gaining or
 * losing a component.
 */
#pragma once
// 2-, 3- and 4-component float vectors. Left-handed space: x right, y up, z forward.
//
// Plain values with public fields; == compares exactly (use Mathf::Approximately or a distance for
// tolerance). Normalizing a vector shorter than 1e-5 gives the zero vector. ToString writes
// "(1, 2.5, -3)", each component in the engine's general float format.

#include "platform/core/Exceptions.h"

#include <initializer_list>
#include <iosfwd>
#include <string>

namespace Engine
{

// Declared early because the narrowing constructors name the wider types by reference; their
// bodies wait until those types are complete.
struct Vector3;
struct Vector4;

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    // Not explicit, so functions returning a Vector2 can write return {x, y}.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Drops z.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    /// Component 0 or 1; any other index throws IndexOutOfRangeException.
    constexpr float& operator[](int index)
    {
        // A throw operand leaves the conditional an lvalue, so the result refers to the member and
        // v[1] = 3 writes y. In a constant expression a bad index fails to compile instead of
        // throwing.
        return index == 0 ? x : (index == 1 ? y : throw IndexOutOfRangeException("Invalid Vector2 index."));
    }
    // Returns a copy, so a const vector cannot be changed through its index.
    constexpr float operator[](int index) const
    {
        return index == 0 ? x : (index == 1 ? y : throw IndexOutOfRangeException("Invalid Vector2 index."));
    }

    // Cheap for comparing lengths, but the squares are floats and overflow to infinity once a
    // component passes about 1.8e19. Magnitude squares in double instead.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const;
    Vector2 Normalized() const;
    // Overwrites this vector, whereas Normalized leaves it alone and returns the result. A vector
    // too short to normalize is therefore replaced by zero.
    void Normalize() { *this = Normalized(); }
    std::string ToString() const;

    // Zero for perpendicular vectors and negative when they are more than 90 degrees apart. (1, 2)
    // and (3, 4) give 3 + 8 = 11.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // Multiplies component by component; operator* here takes a float and scales uniformly.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b);
    // A t outside 0 to 1 extrapolates: from 0 to 10, t = 1.5 gives 15. At t = 1 the result is a +
    // (b - a), which rounding can leave off b.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Limits t first, so t = -0.2 gives a and t = 1.7 counts as 1. A NaN t fails both comparisons
    // and carries through to the result.
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t)
    {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // The step is a distance, not a fraction as in Lerp, and a non-negative one stops at target. A
    // negative step moves away from target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    /// Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    /// Angle in degrees, positive when `to` lies counter-clockwise of `from` (x right, y up).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The normal must have unit length, or the mirrored part is scaled by its squared length.
    // Flipping the normal's sign changes nothing, since it enters the product twice.
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    // When either value is NaN the comparison fails and b's component is taken.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Shortens v to maxLength along its own direction; a v already within a non-negative limit is
    // returned unchanged.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
};

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // With z defaulting to 0, two arguments are enough: Vector3(1, 2) lies in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so passing a Vector2 where a Vector3 is expected needs a visible conversion that
    // settles z.
    explicit constexpr Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    /// Drops w.
    explicit constexpr Vector3(const Vector4& v);

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component 0, 1 or 2; any other index throws IndexOutOfRangeException.
    constexpr float& operator[](int index)
    {
        // As in Vector2, this yields the member itself and can be assigned through.
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
                            : throw IndexOutOfRangeException("Invalid Vector3 index.");
    }
    constexpr float operator[](int index) const
    {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
                            : throw IndexOutOfRangeException("Invalid Vector3 index.");
    }

    // Squares are summed in float, so very long vectors reach infinity here before Magnitude does.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Computed in double, so it stays finite for every finite vector.
    float Magnitude() const;
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }
    std::string ToString() const;

    // For two unit vectors this is the cosine of the angle between them.
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b);
    // No limit on t, so values past 1 continue along the line beyond b.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
    {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // Suits stepping by speed times elapsed time: the last step lands exactly on target instead of
    // passing it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees, positive when turning from `from` to `to` is a positive rotation about `axis`
    /// (SignedAngle(Forward, Right, Up) == 90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Projection onto the line of `onNormal`; zero when onNormal is zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along planeNormal, which need not be unit length. (3, 4, 0) with
    // normal (0, 2, 0) leaves (3, 0, 0).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// Mirrors `direction` off the plane with the given unit normal.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Taking Min and Max over a set of points, one component at a time, gives the two corners of
    // their axis-aligned box.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
};

struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w may be left out and is then 0, but z must be given.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w stays 0 unless passed, so a caller that needs another w must say so.
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(const Vector2& v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    /// Component 0 to 3; any other index throws IndexOutOfRangeException.
    constexpr float& operator[](int index)
    {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
               : index == 3 ? w
                            : throw IndexOutOfRangeException("Invalid Vector4 index.");
    }
    constexpr float operator[](int index) const
    {
        return index == 0   ? x
               : index == 1 ? y
               : index == 2 ? z
               : index == 3 ? w
                            : throw IndexOutOfRangeException("Invalid Vector4 index.");
    }

    // Includes w, as do Dot and Magnitude, so this is not the length of the x, y, z part unless w
    // is 0.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const;
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }
    std::string ToString() const;

    static constexpr float Dot(const Vector4& a, const Vector4& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b);
    // Blends w like the other components and does not renormalize, so blending two unit vectors
    // can give a shorter one.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t)
    {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b)
    {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b)
    {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

// Defined here because reading v.x needs the complete Vector3. Being constexpr makes these
// constructors implicitly inline, so several source files can include the header.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Vector2 operators
constexpr Vector2 operator+(const Vector2& a, const Vector2& b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b)
{
    return {a.x - b.x, a.y - b.y};
}
// A zero component becomes -0, which still compares equal to 0.
constexpr Vector2 operator-(const Vector2& v)
{
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s)
{
    return {v.x * s, v.y * s};
}
// Lets the scale come first, as Reflect does when it multiplies a float by the normal.
constexpr Vector2 operator*(float s, const Vector2& v)
{
    return {v.x * s, v.y * s};
}
// There is no check for s = 0: with IEEE floats the components become infinite or NaN. Normalized
// tests the length before dividing for this reason.
constexpr Vector2 operator/(const Vector2& v, float s)
{
    return {v.x / s, v.y / s};
}
// The sum is complete before a is assigned, so v += v doubles v correctly. The returned reference
// allows chaining.
constexpr Vector2& operator+=(Vector2& a, const Vector2& b)
{
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b)
{
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& v, float s)
{
    return v = v * s;
}
constexpr Vector2& operator/=(Vector2& v, float s)
{
    return v = v / s;
}
// Exact comparison: 0 equals -0, and a vector holding NaN does not equal itself. C++20 derives !=
// from this operator.
constexpr bool operator==(const Vector2& a, const Vector2& b)
{
    return a.x == b.x && a.y == b.y;
}

// Vector3 operators
constexpr Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v)
{
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v)
{
    return {v.x * s, v.y * s, v.z * s};
}
// Divides each component directly instead of multiplying by 1 / s, which would round twice.
constexpr Vector3 operator/(const Vector3& v, float s)
{
    return {v.x / s, v.y / s, v.z / s};
}
constexpr Vector3& operator+=(Vector3& a, const Vector3& b)
{
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, const Vector3& b)
{
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& v, float s)
{
    return v = v * s;
}
// s is a copy, so v /= v.x divides y and z by the original x, not by the updated one.
constexpr Vector3& operator/=(Vector3& v, float s)
{
    return v = v / s;
}
constexpr bool operator==(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Vector4 operators
constexpr Vector4 operator+(const Vector4& a, const Vector4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v)
{
    return {-v.x, -v.y, -v.z, -v.w};
}
// w is scaled too, so scaling only the x, y, z part needs a Vector3 or a restored w.
constexpr Vector4 operator*(const Vector4& v, float s)
{
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v)
{
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s)
{
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b)
{
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, const Vector4& b)
{
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& v, float s)
{
    return v = v * s;
}
// Going through operator/ means a zero s is not checked here either.
constexpr Vector4& operator/=(Vector4& v, float s)
{
    return v = v / s;
}
// All four components must match, so vectors that differ only in w are unequal.
constexpr bool operator==(const Vector4& a, const Vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

/// "(a, b, c)": the values in the engine's general float format, joined by ", " inside parentheses. The
/// text form of vectors and quaternions.
std::string FormatTuple(std::initializer_list<float> values);

/// Writes ToString(); lets test frameworks and diagnostics print vectors.
std::ostream& operator<<(std::ostream& out, const Vector2& v);
// The <iosfwd> include is enough to declare these; code that prints a vector needs <ostream>.
std::ostream& operator<<(std::ostream& out, const Vector3& v);
std::ostream& operator<<(std::ostream& out, const Vector4& v);

} // namespace Engine
