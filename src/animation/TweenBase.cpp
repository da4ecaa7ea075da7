#include "animation/TweenBase.h"

#include "app/TarnRoutine.h"
#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(TweenBase)
{
    type.Field("_noSetOnStart", &TweenBase::_noSetOnStart);
    type.Field("_curve", &TweenBase::_curve, {"curve"});
    type.Field("_ignoreSetProgressAfterTrigger", &TweenBase::_ignoreSetProgressAfterTrigger);
    type.Field("_triggeredRate", &TweenBase::_triggeredRate);
    type.Field("_completed", &TweenBase::_completed);
    type.Method("Trigger", &TweenBase::Trigger);
    type.Method("UnsetTrigger", &TweenBase::UnsetTrigger);
    type.Method("ReverseTrigger", &TweenBase::ReverseTrigger);
    type.Method("SetProgress", &TweenBase::SetProgress);
}

bool TweenBase::Complete() const noexcept
{
    return Engine::Mathf::Approximately(currentProgress_, 1.0f);
}

void TweenBase::Trigger()
{
    const std::uint64_t generation = ++routineGeneration_;
    Register(TriggeredRoutine(generation), generation);
}

void TweenBase::ReverseTrigger()
{
    const std::uint64_t generation = ++routineGeneration_;
    Register(ReverseRoutine(generation), generation);
}

void TweenBase::UnsetTrigger()
{
    HaltTriggered();
}

void TweenBase::SetProgress(float p)
{
    if (triggeredRoutine_.IsSet() && _ignoreSetProgressAfterTrigger)
        return;
    SetProgressInternal(p);
}

void TweenBase::SetProgressInternal(float p)
{
    // A rise that starts at (approximately) 1 already is not a new completion: summed frame steps can
    // stop a hair below 1 and take a last step up to exactly 1.
    const bool completes = p > currentProgress_ && Engine::Mathf::Approximately(p, 1.0f) &&
                           !Engine::Mathf::Approximately(currentProgress_, 1.0f);
    currentProgress_ = p;
    if (completes)
        _completed.Invoke();
}

void TweenBase::OnFirstFrame()
{
    if (!_noSetOnStart)
        SetProgressInternal(currentProgress_);
}

void TweenBase::OnDisable()
{
    HaltTriggered();
}

void TweenBase::HaltTriggered()
{
    ++routineGeneration_;
    TarnRoutine::HaltRoutine(*this, triggeredRoutine_);
}

void TweenBase::Register(Engine::Routine routine, std::uint64_t generation)
{
    // The old handle stays in the slot while the new routine's first step runs, and the new handle is
    // stored only after it: a routine that ends in its first step leaves its finished handle there.
    if (triggeredRoutine_.IsRunning())
        StopRoutine(triggeredRoutine_);
    const Engine::RoutineHandle started = StartRoutine(std::move(routine));
    if (generation == routineGeneration_)
        triggeredRoutine_ = started;
    else
        StopRoutine(started); // a Completed listener unset or replaced it during that first step
}

Engine::Routine TweenBase::TriggeredRoutine(std::uint64_t generation)
{
    while (currentProgress_ < 1.0f)
    {
        SetProgressInternal(Engine::Mathf::Clamp01(currentProgress_ + Engine::Time::DeltaTime() * _triggeredRate));
        co_await Engine::NextFrame();
    }
    SetProgressInternal(1.0f);
    if (generation == routineGeneration_)
        triggeredRoutine_.Reset();
}

Engine::Routine TweenBase::ReverseRoutine(std::uint64_t generation)
{
    while (currentProgress_ > 0.0f)
    {
        SetProgressInternal(Engine::Mathf::Clamp01(currentProgress_ - Engine::Time::DeltaTime() * _triggeredRate));
        co_await Engine::NextFrame();
    }
    SetProgressInternal(0.0f);
    if (generation == routineGeneration_)
        triggeredRoutine_.Reset();
}

} // namespace Tarn::Corvale::Animation
