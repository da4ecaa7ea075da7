#pragma once
// Chair: a virtual chair that turns with the seated user and creaks. It follows the head's heading
// with critically damped smoothing, standing still inside a dead zone; sustained turning (small
// back-and-forth movements cancel out) accumulates until it plays a creak from a bank through a
// pooled audio source, never overlapping the previous creak.
//
// The creak source is spawned again when the pool has taken the earlier one back (or it is gone or
// parked inactive), so the chair never plays a source that another spawner now holds.

#include "input/CorvaleInputModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"
#include "presentation/AudioBank.h"

#include <optional>

namespace Tarn::Corvale
{

class Chair : public Engine::Component
{
    TARN_OBJECT(Chair, Engine::Component, "Tarn.Corvale.Chair")

public:
    /// The head-change handler (the input module's HeadOrientationChange).
    void OnHeadChange(const Engine::Quaternion& rotation);

    Engine::AudioSource* SqueakSource() const noexcept { return _squeakSourceInstance.GetIfPresent(); }

    /// For chairs built in code.
    void Wire(Engine::Transform* chair, Audio::AudioBank* squeaks, Engine::AudioSource* squeakSourceTemplate)
    {
        _chair = chair;
        _squeaks = squeaks;
        _squeakSourceTemplate = squeakSourceTemplate;
    }
    void SetSqueakSteps(float smoothForSqueak, float deltaForSqueak) noexcept
    {
        _smoothForSqueak = smoothForSqueak;
        _deltaForSqueak = deltaForSqueak;
    }
    float Velocity() const noexcept { return _velocity; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void TryToSqueak();
    bool HoldsUsableSource() const;

    Engine::Ref<Engine::Transform> _chair;
    float _smoothTime = 0.5f;
    float _maxSpeed = 90;
    float _closeEnoughAngle = 1;
    Engine::Ref<Audio::AudioBank> _squeaks;
    Engine::Ref<Engine::AudioSource> _squeakSourceTemplate;
    float _smoothForSqueak = 5;
    float _deltaForSqueak = 30;

    Engine::Vector3 _prevOrientation;
    Engine::Vector3 _orientation;
    Engine::Ref<Input::CorvaleInputModule> _input;
    float _velocity = 0;
    float _accumulatedSmoothSqueak = 0;
    float _accumulatedDeltaSqueak = 0;
    Engine::Ref<Engine::AudioSource> _squeakSourceInstance;
    std::optional<Engine::ListenerToken> headListener_;
};

} // namespace Tarn::Corvale
