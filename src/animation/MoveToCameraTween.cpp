/*
 * Captures the starting pose and the camera on the first frame, then derives every later pose from
 * that capture and the camera's current position. Because nothing accumulates, progress can be set
 * in any order.
 */
#include "animation/MoveToCameraTween.h"

#include "app/CorvaleApp.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(MoveToCameraTween)
{
    type.Field("distanceToTarget", &MoveToCameraTween::distanceToTarget);
    type.Field("_billboardCurve", &MoveToCameraTween::_billboardCurve);
    type.Field("_billboardFacingRotation", &MoveToCameraTween::_billboardFacingRotation);
}

void MoveToCameraTween::OnFirstFrame()
{
    const CorvaleApp* app = CorvaleApp::App();
    targetTransform_ = app != nullptr ? app->MainCamera() : nullptr;
    Engine::Transform& transform = GetTransform();
    parent_ = transform.Parent();
    startLocalPosition_ = transform.LocalPosition();
    startLocalRotation_ = transform.LocalRotation();
    startFacingLocalDirection_ =
        (startLocalRotation_ * Engine::Quaternion::Euler(_billboardFacingRotation)) * Engine::Vector3::Forward();
    // Set before the base call, which may itself set the progress and needs the captured pose.
    init_ = true;
    TweenBase::OnFirstFrame();
}

void MoveToCameraTween::SetProgressInternal(float p)
{
    if (init_)
    {
        Engine::Vector3 target = targetTransform_->Position();
        // The start pose is local, so the camera's position is brought into the parent's space;
        // without a parent, local and world agree.
        if (const Engine::Transform* parent = parent_.GetIfPresent())
            target = parent->InverseTransformPoint(target);
        const Engine::Vector3 direction = (target - startLocalPosition_).Normalized();
        Engine::Transform& transform = GetTransform();
        // With the start at the origin, the camera at z = 10 and a distance of 2, the end is z =
        // 8, and weight 0.5 gives z = 4.
        transform.SetLocalPosition(
            Engine::Vector3::Lerp(startLocalPosition_, target - direction * distanceToTarget, Weight(p)));
        const Engine::Quaternion turn = Engine::Quaternion::FromToRotation(startFacingLocalDirection_, direction);
        // The billboard curve takes the raw progress, not the weight, so turning can be timed
        // apart from moving.
        transform.SetLocalRotation(
            Engine::Quaternion::Slerp(Engine::Quaternion::Identity(), turn, _billboardCurve.Evaluate(p)) *
            startLocalRotation_);
    }
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
