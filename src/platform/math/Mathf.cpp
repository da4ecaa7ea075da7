/*
 * Implements the scalar helpers that need the C++ maths library or several steps. The angle
 * functions all build on Repeat: DeltaAngle wraps a difference with it, and the interpolating,
 * stepping and damping variants add that signed difference to the current angle, so their results
 * can pass 360. The conversions to int round first and then go through SaturateToInt.
 */
#include "platform/math/Mathf.h"

#include <cmath>

#ifdef __FAST_MATH__
// Fast-math flushes denormals to zero, which turns Mathf::Epsilon into 0 and breaks Approximately.
#error "The engine's maths must be built without -ffast-math."
#endif

namespace Engine
{

namespace
{

// Converting a float outside the int range is undefined behaviour in C++, so saturate explicitly.
int SaturateToInt(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // The bound is 2^31, since the largest int has no exact float; -2^31 is both a float and a
    // valid int, hence the strict test below.
    if (value >= 2147483648.0f)
    {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f)
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace

float Mathf::LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::DeltaAngle(float current, float target)
{
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
    {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    // Returns the target as given: 350 towards 10 by 30 yields 10, not 370, while a step of 5
    // yields 355.
    if (-maxDelta < delta && delta < maxDelta)
    {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::Repeat(float t, float length)
{
    // The clamp catches rounding in the division and product that would land just outside the
    // range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    // With length 3, t = 5 gives 3 - |5 - 3| = 1, on the way back down.
    return length - Abs(Repeat(t, length * 2.0f) - length);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // The negated test also catches a NaN deltaTime.
    if (!(deltaTime > 0.0f))
    {
        return current;
    }
    // Critically damped spring with the usual cubic approximation of exp(-omega * dt).
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the distance to the target is what limits the speed; the spring then aims at the
    // nearer clampedTarget.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    // Must be computed before velocity is overwritten, as the output below needs the old velocity.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // Compares with the real target, not the clamped one.
    if ((target - current > 0.0f) == (output > target))
    {
        // Overshot (or already there): land on the target and stop.
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime)
{
    // From 350 to 10 the spring aims at 370, so it crosses 360 instead of turning back.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Round(float value)
{
    // value - floor(value) is exact in float, so the tie test is exact too.
    float result = std::floor(value);
    const float fraction = value - result;
    // For -2.5 the floor is -3 and fmod gives -1, so the test is against zero, not 1; the result
    // is -2.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(result, 2.0f) != 0.0f))
    {
        result += 1.0f;
    }
    return result;
}

int Mathf::RoundToInt(float value)
{
    return SaturateToInt(Round(value));
}

float Mathf::Floor(float value)
{
    return std::floor(value);
}

float Mathf::Ceil(float value)
{
    return std::ceil(value);
}

int Mathf::FloorToInt(float value)
{
    return SaturateToInt(std::floor(value));
}

int Mathf::CeilToInt(float value)
{
    return SaturateToInt(std::ceil(value));
}

float Mathf::Sqrt(float value)
{
    return std::sqrt(value);
}

float Mathf::Pow(float value, float power)
{
    return std::pow(value, power);
}

float Mathf::Exp(float power)
{
    return std::exp(power);
}

float Mathf::Log(float value)
{
    return std::log(value);
}

float Mathf::Log(float value, float base)
{
    // Change of base: the natural logarithm of the value over that of the base.
    return std::log(value) / std::log(base);
}

float Mathf::Log10(float value)
{
    return std::log10(value);
}

float Mathf::Sin(float radians)
{
    return std::sin(radians);
}

float Mathf::Cos(float radians)
{
    return std::cos(radians);
}

float Mathf::Tan(float radians)
{
    return std::tan(radians);
}

float Mathf::Asin(float value)
{
    return std::asin(value);
}

float Mathf::Acos(float value)
{
    return std::acos(value);
}

float Mathf::Atan(float value)
{
    return std::atan(value);
}

float Mathf::Atan2(float y, float x)
{
    // The signs of both arguments select the quadrant, so the result spans -pi to pi.
    return std::atan2(y, x);
}

} // namespace Engine
