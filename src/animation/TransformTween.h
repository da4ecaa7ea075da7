#pragma once
// TransformTween: moves and turns its transform from the local pose it had on its first frame into
// the world pose of `_anchorTransform`. The anchor is read on every call, so the end pose follows it.
// Set before its first frame, it poses from a zero start (origin, zero rotation).

#include "animation/TweenBase.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class TransformTween : public TweenBase
{
    TARN_OBJECT(TransformTween, TweenBase, "Tarn.Corvale.Animation.TransformTween")

public:
    Engine::Transform* AnchorTransform() const noexcept { return _anchorTransform.GetIfPresent(); }
    void SetAnchorTransform(Engine::Transform* anchor) noexcept { _anchorTransform = anchor; }

protected:
    void OnFirstFrame() override;
    void SetProgressInternal(float p) override;

private:
    Engine::Ref<Engine::Transform> _anchorTransform;

    Engine::Ref<Engine::Transform> parent_;
    Engine::Vector3 startLocalPosition_;
    Engine::Quaternion startLocalRotation_{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Tarn::Corvale::Animation
