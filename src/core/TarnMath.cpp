/*
 * Computes wrapped angles and remainders, volume scaling, exponential smoothing, angles between
 * vectors and 2D segment clipping, all from the arguments with no shared state. The smoothing
 * functions take their blend factor from one helper, so floats, vectors, rotations and angles
 * approach at the same rate, and the portion variants blend that result once more. Rectangle
 * clipping runs the segment intersection test against one edge after another.
 */
#include "core/TarnMath.h"

#include "platform/core/Exceptions.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace Tarn::Core
{

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace
{
// The interpolation factor that makes repeated steps compose: after steps whose deltas sum to
// `duration`, the product of the remaining fractions is exactly 0.001.
float SmoothFactor(float duration, float deltaTime)
{
    // With deltaTime at half of duration each step keeps 0.001^0.5, about 0.032, of the distance,
    // and two steps keep 0.001. A duration of 0 with a positive deltaTime gives factor 1, a jump
    // to the target.
    return 1.0f - Mathf::Pow(0.001f, deltaTime / duration);
}
} // namespace

float TarnMath::GetNormalizedAngle(float angle)
{
    // The inner fmod keeps the sign of angle, so 360 is added: -90 gives 270. The outer one brings
    // non-negative inputs back, 750 going through 30 and 390 to 30.
    return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
}

float TarnMath::Modulo(float dividend, float divisor)
{
    return std::fmod(std::fmod(dividend, divisor) + divisor, divisor);
}

int TarnMath::Modulo(int dividend, int divisor)
{
    if (divisor == 0)
        throw Engine::DivideByZeroException("divisor");
    // INT_MIN % -1 traps on common hardware; every remainder by -1 is 0.
    if (divisor == -1)
        return 0;
    // Adding the divisor only when the signs differ gives the same result as ((a % b) + b) % b
    // without the intermediate sum, which can overflow for large divisors.
    int remainder = dividend % divisor;
    // -7 and 3 leave -1, which becomes 2; 7 and -3 leave 1, which becomes -2. A zero remainder
    // stays 0, since adding the divisor would return the divisor itself.
    if (remainder != 0 && (remainder < 0) != (divisor < 0))
        remainder += divisor;
    return remainder;
}

bool TarnMath::Approximately(float a, float b, float margin)
{
    return Mathf::Abs(a - b) <= margin;
}

float TarnMath::AdjustVolume(float inputVolume, float decibelOffset)
{
    return inputVolume * Mathf::Pow(10.0f, decibelOffset / 20.0f);
}

float TarnMath::GetSmoothApproach(float current, float target, float duration, float deltaTime)
{
    return Mathf::Lerp(current, target, SmoothFactor(duration, deltaTime));
}

Vector3 TarnMath::GetSmoothApproach(const Vector3& current, const Vector3& target, float duration, float deltaTime)
{
    return Vector3::Lerp(current, target, SmoothFactor(duration, deltaTime));
}

Quaternion TarnMath::GetSmoothApproach(const Quaternion& current, const Quaternion& target, float duration,
                                       float deltaTime)
{
    return Quaternion::Slerp(current, target, SmoothFactor(duration, deltaTime));
}

float TarnMath::GetSmoothApproachWithLerp(float current, float target, float duration, float deltaTime, float portion)
{
    return Mathf::Lerp(GetSmoothApproach(current, target, duration, deltaTime), target, portion);
}

Vector3 TarnMath::GetSmoothApproachWithLerp(const Vector3& current, const Vector3& target, float duration,
                                            float deltaTime, float portion)
{
    return Vector3::Lerp(GetSmoothApproach(current, target, duration, deltaTime), target, portion);
}

Quaternion TarnMath::GetSmoothApproachWithLerp(const Quaternion& current, const Quaternion& target, float duration,
                                               float deltaTime, float portion)
{
    return Quaternion::Slerp(GetSmoothApproach(current, target, duration, deltaTime), target, portion);
}

float TarnMath::GetSmoothApproachAngle(float currentAngle, float targetAngle, float duration, float deltaTime)
{
    return Mathf::LerpAngle(currentAngle, targetAngle, SmoothFactor(duration, deltaTime));
}

Vector3 TarnMath::Vec2ToVec3(const Vector2& vec2, float z)
{
    return {vec2.x, vec2.y, z};
}

float TarnMath::GetSignedAngle(const Vector3& v1, const Vector3& v2, const Vector3& axis)
{
    return Vector3::SignedAngle(v1, v2, axis);
}

float TarnMath::GetAngleAroundAxis(const Vector3& v1, const Vector3& v2, const Vector3& axis)
{
    // (axis x v) x axis is v without its part along axis, scaled by the squared length of axis:
    // for axis (0, 0, 1), (1, 2, 5) becomes (1, 2, 0). A vector parallel to axis flattens to zero
    // and has no direction left.
    const Vector3 flat1 = Vector3::Cross(Vector3::Cross(axis, v1), axis);
    const Vector3 flat2 = Vector3::Cross(Vector3::Cross(axis, v2), axis);
    return GetSignedAngle(flat1, flat2, axis);
}

Vector2 TarnMath::GetMidPoint(const Vector2& p1, const Vector2& p2)
{
    return (p1 + p2) * 0.5f;
}

float TarnMath::GetAngle(const Vector2& v1, const Vector2& v2)
{
    constexpr float radToDeg = 57.29578f;
    // DeltaAngle handles the jump at 180: directions at 170 and -170 degrees differ by 20, not
    // -340.
    return Mathf::DeltaAngle(Mathf::Atan2(v1.y, v1.x) * radToDeg, Mathf::Atan2(v2.y, v2.x) * radToDeg);
}

bool TarnMath::LineSegIntersect(const Vector2& aStart, const Vector2& aEnd, const Vector2& bStart, const Vector2& bEnd,
                                Vector2& intersection)
{
    // Written before the inputs are read, so intersection must not refer to one of the end points.
    intersection = Vector2::Zero();
    const Vector2 r = aEnd - aStart;
    const Vector2 s = bEnd - bStart;
    const float denom = r.x * s.y - r.y * s.x;
    if (denom == 0.0f)
        return false;
    const Vector2 q = bStart - aStart;
    // t and u are the fractions along a and b where the lines meet. For (0, 0)-(4, 4) and (0,
    // 4)-(4, 0), denom is -32, t and u are 0.5 and the point is (2, 2).
    const float t = (s.y * q.x - s.x * q.y) / denom;
    const float u = (r.y * q.x - r.x * q.y) / denom;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    intersection = aStart + r * t;
    return true;
}

bool TarnMath::ConstrainLineSegToRect(Vector2& start, Vector2& end, const Engine::Rect& rect)
{
    if (rect.Contains(start) && rect.Contains(end))
        return true;

    const float xMin = rect.xMin();
    const float xMax = rect.xMax();
    const float yMin = rect.yMin();
    const float yMax = rect.yMax();
    bool crossed = false;
    // Each edge sees the ends as the earlier edges left them; `beyond` picks the end outside that edge.
    const auto clip = [&](const Vector2& edgeStart, const Vector2& edgeEnd, auto beyond)
    {
        Vector2 crossing;
        if (!LineSegIntersect(start, end, edgeStart, edgeEnd, crossing))
            return;
        crossed = true;
        if (beyond(start))
            start = crossing;
        else if (beyond(end))
            end = crossing;
    };
    // In a rect from 0 to 10, (-5, 5)-(15, 5) gets its end moved to (10, 5) here, then its start
    // to (0, 5) by the left edge; the horizontal edges are parallel to it.
    clip({xMax, yMin}, {xMax, yMax}, [&](const Vector2& p) { return p.x > xMax; });
    clip({xMin, yMin}, {xMin, yMax}, [&](const Vector2& p) { return p.x < xMin; });
    clip({xMin, yMin}, {xMax, yMin}, [&](const Vector2& p) { return p.y < yMin; });
    clip({xMin, yMax}, {xMax, yMax}, [&](const Vector2& p) { return p.y > yMax; });
    return crossed;
}

float TarnMath::RoundTo(float value, float increment)
{
    return std::nearbyint(value / increment) * increment;
}

} // namespace Tarn::Core
