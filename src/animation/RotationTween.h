#pragma once
// RotationTween: turns a transform by interpolating Euler angles (degrees) component-wise from
// `_initial` to `_end`, so 0 to 360 about y is one full turn. It turns `_modTransform`, or its own
// transform when that is unset (stored there on first use).

#include "animation/TweenBase.h"

#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class RotationTween : public TweenBase
{
    TARN_OBJECT(RotationTween, TweenBase, "Tarn.Corvale.Animation.RotationTween")

public:
    Engine::Transform* ModTransform() const noexcept { return _modTransform.GetIfPresent(); }
    void SetModTransform(Engine::Transform* transform) noexcept { _modTransform = transform; }
    Engine::Vector3 InitialAngles() const noexcept { return _initial; }
    void SetInitialAngles(const Engine::Vector3& angles) noexcept { _initial = angles; }
    Engine::Vector3 EndAngles() const noexcept { return _end; }
    void SetEndAngles(const Engine::Vector3& angles) noexcept { _end = angles; }
    Engine::Space GetSpace() const noexcept { return _space; }
    void SetSpace(Engine::Space space) noexcept { _space = space; }

protected:
    void SetProgressInternal(float p) override;

private:
    Engine::Ref<Engine::Transform> _modTransform;
    Engine::Vector3 _initial;
    Engine::Vector3 _end;
    Engine::Space _space = Engine::Space::World;
};

} // namespace Tarn::Corvale::Animation
