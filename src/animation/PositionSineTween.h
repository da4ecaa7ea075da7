#pragma once
// PositionSineTween: moves a transform from `_initial` to `_end` like a position tween, plus a sine
// offset of `_sineIntensity` along `_sineAxis` (taken in the transform's world orientation, also in
// local space). The offset follows the raw progress: 0 at progress 0 and again every `_sinePeriod`
// of progress; a period of 0 gives no offset. It moves `_modTransform`, or its own transform when
// that is unset (stored there on first use).

#include "animation/OrbitPointTween.h"
#include "animation/TweenBase.h"

#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class PositionSineTween : public TweenBase
{
    TARN_OBJECT(PositionSineTween, TweenBase, "Tarn.Corvale.Animation.PositionSineTween")

public:
    using OrbitAxis = OrbitPointTween::OrbitAxis;

    Engine::Transform* ModTransform() const noexcept { return _modTransform.GetIfPresent(); }
    void SetModTransform(Engine::Transform* transform) noexcept { _modTransform = transform; }
    Engine::Vector3 InitialPosition() const noexcept { return _initial; }
    void SetInitialPosition(const Engine::Vector3& position) noexcept { _initial = position; }
    Engine::Vector3 EndPosition() const noexcept { return _end; }
    void SetEndPosition(const Engine::Vector3& position) noexcept { _end = position; }
    Engine::Space GetSpace() const noexcept { return _space; }
    void SetSpace(Engine::Space space) noexcept { _space = space; }
    OrbitAxis SineAxis() const noexcept { return _sineAxis; }
    void SetSineAxis(OrbitAxis axis) noexcept { _sineAxis = axis; }
    float SineIntensity() const noexcept { return _sineIntensity; }
    void SetSineIntensity(float distance) noexcept { _sineIntensity = distance; }
    float SinePeriod() const noexcept { return _sinePeriod; }
    void SetSinePeriod(float progress) noexcept { _sinePeriod = progress; }

protected:
    void SetProgressInternal(float p) override;

private:
    Engine::Ref<Engine::Transform> _modTransform;
    Engine::Vector3 _initial;
    Engine::Vector3 _end;
    Engine::Space _space = Engine::Space::World;
    OrbitAxis _sineAxis = OrbitAxis::X;
    float _sineIntensity = 0.0f;
    float _sinePeriod = 0.0f;
};

} // namespace Tarn::Corvale::Animation
