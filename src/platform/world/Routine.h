#pragma once
// Frame routines: C++20 coroutines that a component starts and the world resumes once per frame, in
// the routine phase (after the per-frame steps, before the late steps).
//
//   Engine::Routine GazeSwitch::Fill(float delay)
//   {
//       co_await Engine::Seconds(delay);
//       while (amount_ < 1)
//       {
//           amount_ += Engine::Time::DeltaTime() / _fillTime;
//           co_await Engine::NextFrame();
//       }
//       Complete();
//   }
//   fill_ = StartRoutine(Fill(_fillDelay));
//
// Contract:
// - StartRoutine runs the body at once, up to its first co_await, before it returns. A body that
//   ends in that first step gives a handle that is already not running.
// - Every co_await lasts at least until the routine phase of the next frame; then the wait's own
//   condition decides. Routines resume in the order they were started; one started during the
//   routine phase is not resumed again in that phase.
// - A routine stops (its frame is destroyed, so its locals' destructors run) on StopRoutine or
//   StopAllRoutines, when it ends, and when its component's scene object is deactivated or
//   destroyed. Disabling the component does not stop it.
// - Stopping is safe from anywhere, the routine's own body included: a routine stopped while it runs
//   finishes its current step up to the next co_await (or its end), and its frame is destroyed then.
// - An exception escaping a step is logged at error level with the component as context, and the
//   routine ends.
// - Starting a routine on an inactive or dying scene object is refused with an error; the handle
//   returned is empty.
//
// Lifetime rules for bodies: a routine is a member function of its component, or a free function;
// pass what it needs as parameters (they are copied into the frame) or keep it in members. Never let
// a routine refer, across a co_await, to locals of the code that started it. A coroutine lambda's
// captures live in the lambda object, which is gone after the StartRoutine line: such a lambda must
// capture nothing and take its state as parameters.
//
// Steady state costs no heap allocation: the frame and the shared state are allocated once, at start;
// waits keep their data in the frame.

#include "platform/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class Component;
class RoutineScheduler;
class RoutineHandle;
struct FrameClock;

namespace Detail
{
struct RoutineState;
}

/// The return type of a routine body. Move-only; owned by the scheduler once started. A Routine that
/// is never started is destroyed without running any of its body.
class Routine
{
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// The name of the function that made the routine, without scope or parameters ("Fill").
    std::string Name() const;

private:
    friend class RoutineScheduler;
    explicit Routine(Frame frame) noexcept : frame_(frame) {}

    Frame frame_;
};

struct Routine::promise_type
{
    // The default argument is evaluated where the compiler builds the promise, inside the routine
    // body, so it names the routine's own function.
#if defined(__cpp_lib_source_location)
    explicit promise_type(std::source_location where = std::source_location::current()) noexcept
        : function(where.function_name())
    {
    }
#else
    // A standard library without source_location (clang 14 over libstdc++, the fuzzing build): the
    // builtin gives the function's short name.
    explicit promise_type(const char* where = __builtin_FUNCTION()) noexcept : function(where) {}
#endif

    Routine get_return_object() noexcept { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    const char* function;
    Detail::RoutineState* state = nullptr;
    std::exception_ptr error;
};

namespace Detail
{
// What a suspended routine waits for. Every wait also lasts past the frame it began in.
struct RoutineWait
{
    enum class Kind : std::uint8_t
    {
        NextFrame,
        GameTime,
        RealTime,
        Condition,
    };
    Kind kind = Kind::NextFrame;
    std::int64_t suspendedInFrame = 0;
    double due = 0;
    // Condition: resume once `test(subject)` answers true. `subject` lives in the routine's frame.
    bool (*test)(void*) = nullptr;
    void* subject = nullptr;
};

// Shared by the scheduler and every handle to the routine; outlives the frame.
struct RoutineState
{
    Routine::Frame frame;
    Ref<Component> owner;
    RoutineWait wait;
    bool running = true;
    bool executing = false;
};

void SuspendOnFrame(Routine::Frame frame) noexcept;
void SuspendOnTime(Routine::Frame frame, RoutineWait::Kind kind, double seconds) noexcept;
void SuspendOnCondition(Routine::Frame frame, bool (*test)(void*), void* subject) noexcept;

template <class Predicate, bool ResumeWhen> class ConditionWait
{
public:
    explicit ConditionWait(Predicate predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) noexcept { SuspendOnCondition(frame, &Test, this); }
    void await_resume() const noexcept {}

private:
    static bool Test(void* self)
    {
        return static_cast<bool>(static_cast<ConditionWait*>(self)->predicate_()) == ResumeWhen;
    }

    Predicate predicate_;
};
} // namespace Detail

/// Refers to a started routine. Copyable and comparable; it stays valid after the routine ended, and
/// then reports that it is not running. An empty handle (default, or Reset) is not running either.
class RoutineHandle
{
public:
    RoutineHandle() = default;

    bool IsRunning() const noexcept { return state_ && state_->running; }
    /// Whether the handle names a routine (running or not).
    bool IsSet() const noexcept { return state_ != nullptr; }
    void Reset() noexcept { state_.reset(); }

    bool operator==(const RoutineHandle& other) const noexcept = default;

    /// `co_await handle` waits until that routine is no longer running.
    auto operator co_await() const noexcept
    {
        auto ended = [state = state_] { return !state || !state->running; };
        return Detail::ConditionWait<decltype(ended), true>(std::move(ended));
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<Detail::RoutineState> state) noexcept : state_(std::move(state)) {}

    std::shared_ptr<Detail::RoutineState> state_;
};

/// Resumes in the routine phase of the next frame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept { Detail::SuspendOnFrame(frame); }
    void await_resume() const noexcept {}
};

/// Resumes in the routine phase of the first later frame whose game (scaled) time is at least the
/// time of the suspension plus `seconds`. With a time scale of 0 it waits until time runs again.
class Seconds
{
public:
    explicit Seconds(double seconds) noexcept : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept
    {
        Detail::SuspendOnTime(frame, Detail::RoutineWait::Kind::GameTime, seconds_);
    }
    void await_resume() const noexcept {}

private:
    double seconds_;
};

/// Like Seconds, on unscaled real time: the time scale does not matter.
class RealSeconds
{
public:
    explicit RealSeconds(double seconds) noexcept : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Frame frame) const noexcept
    {
        Detail::SuspendOnTime(frame, Detail::RoutineWait::Kind::RealTime, seconds_);
    }
    void await_resume() const noexcept {}

private:
    double seconds_;
};

/// Resumes in the first later routine phase in which `predicate()` answers true; it is asked once per
/// frame, in that phase. An exception from it ends the routine like one from the body.
/// Give it predicates that capture only trivially destructible values (`this`, raw pointers) and
/// keep handles in named locals of the routine: g++ 12 can destroy the captures of a temporary in a
/// co_await expression twice.
template <class Predicate> auto Until(Predicate predicate)
{
    return Detail::ConditionWait<Predicate, true>(std::move(predicate));
}

/// Resumes in the first later routine phase in which `predicate()` answers false.
template <class Predicate> auto While(Predicate predicate)
{
    return Detail::ConditionWait<Predicate, false>(std::move(predicate));
}

/// The routines of one world, in start order. The world calls ResumeFrame in its routine phase and
/// StopAllOwnedBy when a component's scene object is deactivated or destroyed; components reach the
/// rest through Component::StartRoutine, StopRoutine and StopAllRoutines.
class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner` and runs its first step. Refused (error logged, empty handle)
    /// when the owner's scene object is inactive or being destroyed; throws DestroyedObjectException
    /// for a destroyed owner and ArgumentException for a moved-from routine.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops the routine when `owner` started it; another component's routine is left alone.
    void Stop(const Component& owner, const RoutineHandle& handle);
    /// Stops every routine that `owner` started.
    void StopAll(const Component& owner);
    /// StopAll, called by the world on deactivation and destroy. While the owner's destroy is under
    /// way (its destroyed step runs after this), new routines on it are refused.
    void StopAllOwnedBy(const Component& owner);

    /// Resumes every routine whose wait is over, in start order.
    void ResumeFrame();

    /// Routines started and not yet ended.
    int RunningCount() const noexcept;

private:
    void Run(Detail::RoutineState& state);
    void Halt(Detail::RoutineState& state);
    void End(Detail::RoutineState& state);
    bool WaitIsOver(Detail::RoutineState& state, const FrameClock& clock);
    bool ConditionIsMet(Detail::RoutineState& state);

    std::vector<std::shared_ptr<Detail::RoutineState>> routines_;
};

} // namespace Engine
