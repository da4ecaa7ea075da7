#pragma once
// ScaleTween: sets its transform's local scale between `_initial` and `_end` by the curve's weight.

#include "animation/TweenBase.h"

#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class ScaleTween : public TweenBase
{
    TARN_OBJECT(ScaleTween, TweenBase, "Tarn.Corvale.Animation.ScaleTween")

public:
    Engine::Vector3 InitialScale() const noexcept { return _initial; }
    void SetInitialScale(const Engine::Vector3& scale) noexcept { _initial = scale; }
    Engine::Vector3 EndScale() const noexcept { return _end; }
    void SetEndScale(const Engine::Vector3& scale) noexcept { _end = scale; }

protected:
    void SetProgressInternal(float p) override;

private:
    Engine::Vector3 _initial;
    Engine::Vector3 _end;
};

} // namespace Tarn::Corvale::Animation
