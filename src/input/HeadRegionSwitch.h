#pragma once
// HeadRegionSwitch: raises `_inside` when the head turns into an angular region and `_outside` when it
// turns out of it. The head is inside when the shortest angle difference from `_centerAngle` to its
// Euler angle about `_orbitAxis` is at most `_spread` degrees either way (the edge counts as inside).
//
// When enabled it takes the input module (`_input`, else the application root's), sets
// CurrentlyInside from the module's current head rotation and raises `_inside` or `_outside` (always
// one of them); then each head rotation (once per frame, Input phase) that changes the answer stores
// it and raises the matching hook. When disabled it stops listening. Listeners may disable the switch
// from inside either hook.

#include "animation/OrbitPointTween.h"
#include "input/CorvaleInputModule.h"
#include "input/HeadRotationListener.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class HeadRegionSwitch : public Engine::Component
{
    TARN_OBJECT(HeadRegionSwitch, Engine::Component, "Tarn.Corvale.Input.HeadRegionSwitch")

public:
    using OrbitAxis = Animation::OrbitPointTween::OrbitAxis;

    /// The switch's logger ("Tarn.Corvale.Input.HeadRegionSwitch").
    static const Core::Notify& Log();

    /// Whether the head was inside the region at the last check.
    bool CurrentlyInside() const noexcept { return currentlyInside_; }
    /// Whether the head rotation `head` lies inside the region. Throws ArgumentOutOfRangeException while
    /// the orbit axis names no axis.
    bool IsInside(const Engine::Quaternion& head) const;

    Engine::EventHook<>& Inside() noexcept { return _inside; }
    Engine::EventHook<>& Outside() noexcept { return _outside; }

    /// The input module followed; set it before the switch is enabled to follow another module than
    /// the application root's.
    CorvaleInputModule* Input() const noexcept { return _input.GetIfPresent(); }
    void SetInput(CorvaleInputModule* input) { _input = input; }

    // Authored settings, for switches built in code (they take effect with the next head rotation).
    OrbitAxis GetOrbitAxis() const noexcept { return _orbitAxis; }
    void SetOrbitAxis(OrbitAxis axis) noexcept { _orbitAxis = axis; }
    float CenterAngle() const noexcept { return _centerAngle; }
    void SetCenterAngle(float degrees) noexcept { _centerAngle = degrees; }
    float Spread() const noexcept { return _spread; }
    void SetSpread(float degrees) noexcept { _spread = degrees; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHeadRotation(const Engine::Quaternion& head);
    void RaiseRegionHook();

    Engine::EventHook<> _inside;
    Engine::EventHook<> _outside;
    OrbitAxis _orbitAxis = OrbitAxis::X;
    float _centerAngle = 0;
    float _spread = 0;

    Engine::Ref<CorvaleInputModule> _input;
    bool currentlyInside_ = false;
    HeadRotationListener listener_;
};

} // namespace Tarn::Corvale::Input
