/*
 * Turns a chair towards the head's heading and plays creaks as turning adds up. Head-change events
 * store the newest orientation and feed two running totals, while OnUpdate moves the chair towards
 * the stored heading frame by frame. Creaks therefore follow the head's movement, not the chair's.
 * Enabling subscribes to the input module and disabling unsubscribes, with the listener token kept
 * in between.
 */
#include "app/features/Chair.h"

#include "app/CorvaleRandom.h"
#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"
#include "pooling/PoolExtensions.h"
#include "presentation/AudioSourceRecycle.h"

#include <cmath>

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(Chair)
{
    type.Field("_chair", &Chair::_chair)
        .Field("_smoothTime", &Chair::_smoothTime)
        .Field("_maxSpeed", &Chair::_maxSpeed)
        .Field("_closeEnoughAngle", &Chair::_closeEnoughAngle)
        .Field("_squeaks", &Chair::_squeaks)
        .Field("_squeakSourceTemplate", &Chair::_squeakSourceTemplate)
        .Field("_smoothForSqueak", &Chair::_smoothForSqueak)
        .Field("_deltaForSqueak", &Chair::_deltaForSqueak);
}

void Chair::OnEnable()
{
    if (!_input)
        _input = Input::AppInputModule();
    Input::CorvaleInputModule* input = _input.GetIfPresent();
    if (input == nullptr)
        return;
    // Taken before the listener is added, so the first head event is measured against the current
    // heading and not a stale one.
    _orientation = input->HeadOrientation().EulerAngles();
    if (Engine::Transform* chair = _chair.GetIfPresent())
    {
        // Snaps the yaw alone, so an enabled chair starts aligned; its pitch and roll are kept.
        const Engine::Vector3 euler = chair->EulerAngles();
        chair->SetEulerAngles({euler.x, _orientation.y, euler.z});
    }
    headListener_ =
        input->HeadOrientationChange.AddListener([this](Engine::Quaternion rotation) { OnHeadChange(rotation); });
}

void Chair::OnDisable()
{
    if (Input::CorvaleInputModule* input = _input.GetIfPresent(); input != nullptr && headListener_)
        input->HeadOrientationChange.RemoveListener(*headListener_);
    headListener_.reset();
}

void Chair::OnUpdate()
{
    Engine::Transform* chair = _chair.GetIfPresent();
    if (chair == nullptr)
        return;
    const Engine::Vector3 euler = chair->EulerAngles();
    const float remaining = Engine::Mathf::DeltaAngle(euler.y, _orientation.y);
    if (std::fabs(remaining) <= _closeEnoughAngle)
    {
        // Clears the damping speed, so the next turn starts from rest.
        _velocity = 0;
        return;
    }
    const float yaw = Engine::Mathf::SmoothDampAngle(euler.y, _orientation.y, _velocity, _smoothTime, _maxSpeed,
                                                     Engine::Time::DeltaTime());
    chair->SetEulerAngles({euler.x, yaw, euler.z});
}

void Chair::OnHeadChange(const Engine::Quaternion& rotation)
{
    _prevOrientation = _orientation;
    _orientation = rotation.EulerAngles();
    // Signed, so turning 2 degrees right and 2 back adds nothing. With the defaults 5 and 30,
    // steps of 2 degrees reach 6 at the third event and move into the second total; five such
    // rounds make 30 and a creak.
    _accumulatedSmoothSqueak += Engine::Mathf::DeltaAngle(_prevOrientation.y, _orientation.y);
    const float sustained = std::fabs(_accumulatedSmoothSqueak);
    if (sustained >= _smoothForSqueak)
    {
        _accumulatedDeltaSqueak += sustained;
        _accumulatedSmoothSqueak = 0;
    }
    if (_accumulatedDeltaSqueak >= _deltaForSqueak)
    {
        TryToSqueak();
        // Cleared even when TryToSqueak plays nothing, so turning done during one creak does not
        // set off another as soon as it ends.
        _accumulatedDeltaSqueak = 0;
    }
}

bool Chair::HoldsUsableSource() const
{
    const Engine::AudioSource* source = _squeakSourceInstance.GetIfPresent();
    if (source == nullptr)
        return false;
    Engine::SceneObject& object = source->GetSceneObject();
    return object.ActiveInHierarchy() && !Pooling::PoolExtensions::IsInstancePooled(&object);
}

void Chair::TryToSqueak()
{
    if (!HoldsUsableSource())
        _squeakSourceInstance =
            Audio::AudioSourceRecycle::SpawnFromPool(_squeakSourceTemplate.GetIfPresent(), &GetSceneObject());
    else if (_squeakSourceInstance->IsPlaying())
        return;
    // Read again, since the spawn above may have left the reference empty.
    Engine::AudioSource* source = _squeakSourceInstance.GetIfPresent();
    const Audio::AudioBank* bank = _squeaks.GetIfPresent();
    if (source == nullptr || bank == nullptr)
        return;
    // Three separate statements fix the order of the draws; C++ leaves the evaluation order of
    // function arguments open.
    const float clipRoll = CorvaleRandom::Random();
    const float volumeRoll = CorvaleRandom::Random();
    const float pitchRoll = CorvaleRandom::Random();
    bank->GetResult(clipRoll, volumeRoll, pitchRoll).SetupAudioSource(*source);
    source->Play();
}

} // namespace Tarn::Corvale
