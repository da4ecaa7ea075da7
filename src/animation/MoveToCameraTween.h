#pragma once
// MoveToCameraTween: brings its transform from the local pose it had on its first frame toward the
// application's main camera, stopping `distanceToTarget` short of it, and turns its billboard facing
// toward the camera by `_billboardCurve`. The camera is read on every call, so the end point follows
// it while the tween runs.
//
// The camera is looked up on the first frame: progress set before then is recorded (and may raise
// Completed) but does not move the object.

#include "animation/TweenBase.h"

#include "platform/math/Curve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class MoveToCameraTween : public TweenBase
{
    TARN_OBJECT(MoveToCameraTween, TweenBase, "Tarn.Corvale.Animation.MoveToCameraTween")

public:
    /// How far short of the camera the object stops.
    float distanceToTarget = 0.0f;

    const Engine::AnimationCurve& BillboardCurve() const noexcept { return _billboardCurve; }
    void SetBillboardCurve(Engine::AnimationCurve curve) { _billboardCurve = std::move(curve); }
    /// Euler angles (degrees) that turn the forward vector into the object's billboard facing; zero
    /// when the object's forward is its facing.
    Engine::Vector3 BillboardFacingRotation() const noexcept { return _billboardFacingRotation; }
    void SetBillboardFacingRotation(const Engine::Vector3& angles) noexcept { _billboardFacingRotation = angles; }
    /// The camera's transform, once the first frame has looked it up.
    Engine::Transform* Target() const noexcept { return targetTransform_.GetIfPresent(); }

protected:
    void OnFirstFrame() override;
    void SetProgressInternal(float p) override;

private:
    Engine::AnimationCurve _billboardCurve;
    Engine::Vector3 _billboardFacingRotation;

    bool init_ = false;
    Engine::Ref<Engine::Transform> parent_;
    Engine::Vector3 startLocalPosition_;
    Engine::Quaternion startLocalRotation_;
    Engine::Vector3 startFacingLocalDirection_;
};

} // namespace Tarn::Corvale::Animation
