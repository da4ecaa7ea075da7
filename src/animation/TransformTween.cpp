#include "animation/TransformTween.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(TransformTween)
{
    type.Field("_anchorTransform", &TransformTween::_anchorTransform);
}

void TransformTween::OnFirstFrame()
{
    Engine::Transform& transform = GetTransform();
    parent_ = transform.Parent();
    startLocalPosition_ = transform.LocalPosition();
    startLocalRotation_ = transform.LocalRotation();
    TweenBase::OnFirstFrame();
}

void TransformTween::SetProgressInternal(float p)
{
    Engine::Transform& transform = GetTransform();
    const Engine::Transform& anchor = *_anchorTransform;
    const float w = Weight(p);

    Engine::Vector3 target = anchor.Position();
    Engine::Quaternion rotation = anchor.Rotation();
    if (const Engine::Transform* parent = parent_.GetIfPresent())
    {
        target = parent->InverseTransformPoint(target);
        // The rotation is made local to the parent the transform has now; one moved to the scene root
        // since its first frame keeps the world rotation.
        if (const Engine::Transform* current = transform.Parent())
            rotation = Engine::Quaternion::Inverse(current->Rotation()) * rotation;
    }
    transform.SetLocalPosition(Engine::Vector3::Lerp(startLocalPosition_, target, w));
    transform.SetLocalRotation(Engine::Quaternion::Slerp(startLocalRotation_, rotation, w));
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
