#pragma once
// OrbitPointTween: turns its transform about the world point `_pivot` and the axis `_orbitAxis`,
// `_angle` degrees per unit of curve value. Each call turns by the difference between the curve at
// the new and at the last progress, so the authored pose is the pose at `_initialProgress` (the
// progress it takes on its first frame) and setting the same progress twice does not move it.

#include "animation/TweenBase.h"

#include "platform/core/Enum.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

#include <cstdint>

namespace Tarn::Corvale::Animation
{

class OrbitPointTween : public TweenBase
{
    TARN_OBJECT(OrbitPointTween, TweenBase, "Tarn.Corvale.Animation.OrbitPointTween")

public:
    enum class OrbitAxis : std::int32_t
    {
        X = 0, ///< the right vector, +x
        Y = 1, ///< the up vector, +y
        Z = 2, ///< the forward vector, +z
    };
    TARN_NESTED_ENUM(OrbitAxis, "Tarn.Corvale.Animation.OrbitPointTween.OrbitAxis", X, Y, Z)

    /// The rotation's Euler angle (degrees, [0, 360)) about the axis: x for X, y for Y, z for Z.
    /// Throws ArgumentOutOfRangeException for any other axis value.
    static float OrbitAxisAngle(const Engine::Quaternion& rotation, OrbitAxis axis);
    /// The unit vector of the axis; throws ArgumentOutOfRangeException for any other value.
    static Engine::Vector3 FromOrbitAxis(OrbitAxis axis);

    float InitialProgress() const noexcept { return _initialProgress; }
    void SetInitialProgress(float progress) noexcept { _initialProgress = progress; }
    Engine::Vector3 Pivot() const noexcept { return _pivot; }
    void SetPivot(const Engine::Vector3& pivot) noexcept { _pivot = pivot; }
    float Angle() const noexcept { return _angle; }
    void SetAngle(float degrees) noexcept { _angle = degrees; }
    OrbitAxis GetOrbitAxis() const noexcept { return _orbitAxis; }
    void SetOrbitAxis(OrbitAxis axis) noexcept { _orbitAxis = axis; }

protected:
    /// Takes `_initialProgress` as the current progress and the axis's vector, without turning.
    void OnFirstFrame() override;
    void SetProgressInternal(float p) override;

private:
    float _initialProgress = 0.0f;
    Engine::Vector3 _pivot;
    float _angle = 0.0f;
    OrbitAxis _orbitAxis = OrbitAxis::Y;

    Engine::Vector3 axis_ = Engine::Vector3::Up();
};

} // namespace Tarn::Corvale::Animation
