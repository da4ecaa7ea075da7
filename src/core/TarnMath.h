#pragma once
// TarnMath: float maths shared by the whole system: angles, remainders, volume, frame-rate independent
// smoothing, 2D segment helpers and rounding to a grid. Stateless; float arithmetic throughout.

#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace Tarn::Core
{

class TarnMath
{
public:
    TarnMath() = delete;

    /// The angle wrapped into [0, 360).
    static float GetNormalizedAngle(float angle);

    /// A remainder with the divisor's sign: Modulo(-1, 3) == 2. A float divisor of 0 gives NaN.
    static float Modulo(float dividend, float divisor);
    /// As above for integers; a divisor of 0 throws Engine::DivideByZeroException. Never overflows.
    static int Modulo(int dividend, int divisor);

    /// True when |a - b| <= margin.
    static bool Approximately(float a, float b, float margin);

    /// The volume scaled by decibelOffset dB: inputVolume * 10^(decibelOffset / 20).
    static float AdjustVolume(float inputVolume, float decibelOffset);

    /// Moves current towards target so that after `duration` seconds of calls 99.9 % of the distance is
    /// covered, whatever the frame rate: interpolates by 1 - 0.001^(deltaTime / duration).
    static float GetSmoothApproach(float current, float target, float duration, float deltaTime);
    static Engine::Vector3 GetSmoothApproach(const Engine::Vector3& current, const Engine::Vector3& target,
                                             float duration, float deltaTime);
    /// The rotation form interpolates spherically.
    static Engine::Quaternion GetSmoothApproach(const Engine::Quaternion& current, const Engine::Quaternion& target,
                                                float duration, float deltaTime);

    /// GetSmoothApproach, then a further interpolation from that result towards target by `portion`.
    static float GetSmoothApproachWithLerp(float current, float target, float duration, float deltaTime, float portion);
    static Engine::Vector3 GetSmoothApproachWithLerp(const Engine::Vector3& current, const Engine::Vector3& target,
                                                     float duration, float deltaTime, float portion);
    static Engine::Quaternion GetSmoothApproachWithLerp(const Engine::Quaternion& current,
                                                        const Engine::Quaternion& target, float duration,
                                                        float deltaTime, float portion);

    /// GetSmoothApproach for angles in degrees, along the shorter arc.
    static float GetSmoothApproachAngle(float currentAngle, float targetAngle, float duration, float deltaTime);

    static Engine::Vector3 Vec2ToVec3(const Engine::Vector2& vec2, float z);

    /// The unsigned angle in degrees between v1 and v2, negative when cross(v1, v2) points against axis.
    static float GetSignedAngle(const Engine::Vector3& v1, const Engine::Vector3& v2, const Engine::Vector3& axis);
    /// The signed angle about axis between v1 and v2 once both are flattened onto the plane normal to axis.
    static float GetAngleAroundAxis(const Engine::Vector3& v1, const Engine::Vector3& v2, const Engine::Vector3& axis);

    static Engine::Vector2 GetMidPoint(const Engine::Vector2& p1, const Engine::Vector2& p2);
    /// The shortest signed turn in degrees, within [-180, 180], from the direction of v1 to that of v2.
    static float GetAngle(const Engine::Vector2& v1, const Engine::Vector2& v2);

    /// True when segments a and b cross (end points included); `intersection` is then the crossing point,
    /// otherwise (0, 0). Parallel, collinear and degenerate segments never cross.
    static bool LineSegIntersect(const Engine::Vector2& aStart, const Engine::Vector2& aEnd,
                                 const Engine::Vector2& bStart, const Engine::Vector2& bEnd,
                                 Engine::Vector2& intersection);
    /// Clips the segment to rect: true at once when both ends are inside; otherwise each edge crossed
    /// (right, left, bottom, top, in that order) moves the end lying beyond it onto the crossing point, and
    /// the result tells whether any edge was crossed. A segment wholly outside stays unchanged (false).
    static bool ConstrainLineSegToRect(Engine::Vector2& start, Engine::Vector2& end, const Engine::Rect& rect);

    /// The nearest multiple of increment, ties to the even multiple: RoundTo(12.5, 5) == 10.
    static float RoundTo(float value, float increment);
};

} // namespace Tarn::Core
