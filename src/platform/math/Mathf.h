#pragma once
// Scalar maths of the engine: constants, clamping and interpolation, angle helpers, critically damped
// smoothing, rounding and the approximate float comparison every part of the system uses.
//
// Angles are in degrees unless a name says otherwise. Everything is float precision and deterministic:
// the build must not use fast-math (Epsilon is the smallest denormal and must stay distinct from zero).

#include <cstdint>
#include <limits>

namespace Engine
{

/// Angle conversions in double precision, for computations that round to float only at the end.
inline constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;
inline constexpr double DegreesPerRadian = 180.0 / 3.14159265358979323846;

struct Mathf
{
    static constexpr float PI = 3.1415927f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    /// The smallest positive float (a denormal), the unit of Approximately's absolute floor.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    /// The most negative finite float, -3.4028235e38.
    static constexpr float Lowest = std::numeric_limits<float>::lowest();

    static constexpr float Abs(float value) { return value < 0.0f ? -value : value; }
    /// INT_MIN has no positive counterpart and comes back unchanged.
    static constexpr int Abs(int value)
    {
        return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
    }
    /// 1 for zero and positive values, -1 for negative ones (and for NaN).
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    /// The lower bound is checked first, so with min > max the result is min for values below min and
    /// max otherwise. NaN passes through.
    static constexpr float Clamp(float value, float min, float max)
    {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// Interpolates from a to b with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value)
    {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp along the shorter arc between two angles; t is clamped.
    static float LerpAngle(float a, float b, float t);
    /// The shortest signed difference from current to target, in [-180, 180].
    static float DeltaAngle(float current, float target);
    /// Moves current towards target by at most maxDelta; never overshoots. A negative maxDelta moves away.
    static constexpr float MoveTowards(float current, float target, float maxDelta)
    {
        return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
    }
    /// MoveTowards along the shorter arc; the result may leave [0, 360).
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Wraps t into [0, length] (t - floor(t / length) * length). A length of 0 gives NaN.
    static float Repeat(float t, float length);
    /// Bounces t between 0 and length.
    static float PingPong(float t, float length);
    /// Hermite ease between from and to, t clamped.
    static constexpr float SmoothStep(float from, float to, float t)
    {
        const float s = Clamp01(t);
        const float h = -2.0f * s * s * s + 3.0f * s * s;
        return to * h + from * (1.0f - h);
    }

    /// Critically damped spring towards target that reaches it in about smoothTime seconds. `velocity` is
    /// the caller's state between calls; maxSpeed caps the rate (use Infinity for none). The result never
    /// overshoots target. A deltaTime of 0 or less returns current and leaves velocity unchanged.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// SmoothDamp along the shorter arc between two angles in degrees.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    /// |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon). Infinities and NaN are never approximately equal.
    static constexpr bool Approximately(float a, float b)
    {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    /// Nearest integer, ties to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), independent of the FPU rounding mode.
    static float Round(float value);
    /// Round, then converted with saturation: NaN gives 0, values past the int range give INT_MIN / INT_MAX.
    static int RoundToInt(float value);
    static float Floor(float value);
    static float Ceil(float value);
    /// Floor / Ceil converted with the same saturation as RoundToInt.
    static int FloorToInt(float value);
    static int CeilToInt(float value);

    static float Sqrt(float value);
    static float Pow(float value, float power);
    static float Exp(float power);
    /// Natural logarithm.
    static float Log(float value);
    static float Log(float value, float base);
    static float Log10(float value);
    /// Trigonometry in radians.
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float value);
    static float Acos(float value);
    static float Atan(float value);
    static float Atan2(float y, float x);
};

} // namespace Engine
