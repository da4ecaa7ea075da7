#pragma once
// UniformScaleTween: scales its transform from the local scale it had on its first frame to
// `targetScale` on every axis. Set before its first frame, it scales from zero.

#include "animation/TweenBase.h"

#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class UniformScaleTween : public TweenBase
{
    TARN_OBJECT(UniformScaleTween, TweenBase, "Tarn.Corvale.Animation.UniformScaleTween")

public:
    /// The scale on every axis at full weight.
    float targetScale = 1.0f;

    /// The local scale captured on the first frame; zero before it.
    Engine::Vector3 StartScale() const noexcept { return startScale_; }

protected:
    void OnFirstFrame() override;
    void SetProgressInternal(float p) override;

private:
    Engine::Vector3 startScale_;
};

} // namespace Tarn::Corvale::Animation
