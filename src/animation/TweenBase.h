#pragma once
// TweenBase: a component that poses something as a function of one number, its progress (normally
// 0 to 1). Callers set the progress (SetProgress) and the tween applies the pose at once, mapping the
// progress through its curve to an interpolation weight. Triggered, it drives its own progress toward
// 1 (Trigger) or back toward 0 (ReverseTrigger) at `_triggeredRate` per second of game time, in a
// frame routine whose first step runs inside the call.
//
// Subclasses apply their pose in SetProgressInternal and finish by calling the base version, which
// records the progress and raises Completed on a rise to 1. Subclasses that capture a starting pose
// do so in OnFirstFrame before calling the base OnFirstFrame, which applies the current progress
// unless `_noSetOnStart` is set.

#include "platform/core/EventHook.h"
#include "platform/math/Curve.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"
#include "platform/world/Transform.h"

#include <cstdint>

namespace Tarn::Corvale::Animation
{

class TweenBase : public Engine::Component
{
    TARN_OBJECT(TweenBase, Engine::Component, "Tarn.Corvale.Animation.TweenBase")

public:
    /// Raised inside the call that raises the progress to (approximately) 1 from below it, once per
    /// rise; setting 1 again (or a value a hair above), or falling, raises nothing. Listeners may set the progress or
    /// trigger the tween again.
    Engine::EventHook<>& Completed() noexcept { return _completed; }
    /// The progress last applied is approximately 1.
    bool Complete() const noexcept;
    /// The progress last applied; 0 when created.
    float CurrentProgress() const noexcept { return currentProgress_; }

    /// Stops a running triggered or reverse routine and starts the triggered routine (toward 1). Its
    /// first step runs before the call returns; its handle is kept until it ends or is unset.
    virtual void Trigger();
    /// Stops the registered routine, if any, and forgets it; the progress stays where it is.
    virtual void UnsetTrigger();
    /// As Trigger, toward 0. Reaching 0 raises nothing.
    virtual void ReverseTrigger();
    /// Applies progress `p` (any float). Ignored while a triggered routine is registered and
    /// `_ignoreSetProgressAfterTrigger` is set.
    virtual void SetProgress(float p);

    /// Whether a triggered or reverse routine is registered (it may already have ended in its first
    /// step: such a handle stays registered until UnsetTrigger or the next routine).
    bool IsTriggerRegistered() const noexcept { return triggeredRoutine_.IsSet(); }

    const Engine::AnimationCurve& Curve() const noexcept { return _curve; }
    void SetCurve(Engine::AnimationCurve curve) { _curve = std::move(curve); }
    float TriggeredRate() const noexcept { return _triggeredRate; }
    void SetTriggeredRate(float rate) noexcept { _triggeredRate = rate; }
    bool NoSetOnStart() const noexcept { return _noSetOnStart; }
    void SetNoSetOnStart(bool value) noexcept { _noSetOnStart = value; }
    bool IgnoreSetProgressAfterTrigger() const noexcept { return _ignoreSetProgressAfterTrigger; }
    void SetIgnoreSetProgressAfterTrigger(bool value) noexcept { _ignoreSetProgressAfterTrigger = value; }

protected:
    /// Applies the pose for `p`. Overrides pose first, then call this base version, which records `p`
    /// and raises Completed when `p` rises above the last progress to approximately 1.
    virtual void SetProgressInternal(float p) = 0;

    /// Applies the current progress unless `_noSetOnStart` is set.
    void OnFirstFrame() override;
    /// The engine keeps routines running on a disabled component; a tween stops and forgets its
    /// triggered routine when disabled, so a later SetProgress is not ignored for a routine that no
    /// longer runs.
    void OnDisable() override;

    /// The curve's weight at `p`.
    float Weight(float p) const { return _curve.Evaluate(p); }
    /// Records `p` as the current progress without posing or raising Completed.
    void StoreProgress(float p) noexcept { currentProgress_ = p; }

    /// A transform some tweens aim at (the camera, for MoveToCameraTween); not persisted.
    Engine::Ref<Engine::Transform> targetTransform_;

private:
    void HaltTriggered();
    void Register(Engine::Routine routine, std::uint64_t generation);
    Engine::Routine TriggeredRoutine(std::uint64_t generation);
    Engine::Routine ReverseRoutine(std::uint64_t generation);

    bool _noSetOnStart = false;
    Engine::AnimationCurve _curve;
    bool _ignoreSetProgressAfterTrigger = false;
    float _triggeredRate = 1.0f;
    Engine::EventHook<> _completed;

    float currentProgress_ = 0.0f;
    Engine::RoutineHandle triggeredRoutine_;
    // Counts starts and unsets of the triggered routine, so a routine only clears the slot it owns.
    std::uint64_t routineGeneration_ = 0;
};

} // namespace Tarn::Corvale::Animation
