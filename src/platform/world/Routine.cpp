#include "platform/world/Routine.h"

#include "platform/core/Log.h"
#include "platform/world/Component.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <algorithm>
#include <string_view>

namespace Engine
{

namespace
{
// "Engine::Routine Tarn::GazeSwitch::Fill(float) const" → "Fill". Lambdas keep their
// compiler-given name ("<lambda()>").
std::string SimpleFunctionName(std::string_view text)
{
    if (auto with = text.find(" [with "); with != std::string_view::npos)
        text = text.substr(0, with);
    for (std::string_view qualifier : {" const", " volatile", " &&", " &", " noexcept"})
        while (text.ends_with(qualifier))
            text.remove_suffix(qualifier.size());
    if (text.ends_with(')'))
    {
        int depth = 0;
        for (std::size_t i = text.size(); i-- > 0;)
        {
            if (text[i] == ')')
                ++depth;
            else if (text[i] == '(' && --depth == 0)
            {
                text = text.substr(0, i);
                break;
            }
        }
    }
    // The last name at nesting depth 0, after any return type and scope.
    int depth = 0;
    for (std::size_t i = text.size(); i-- > 0;)
    {
        const char c = text[i];
        if (c == '>' || c == ')')
            ++depth;
        else if (c == '<' || c == '(')
            --depth;
        else if (depth == 0 && (c == ' ' || (c == ':' && i > 0 && text[i - 1] == ':')))
            return std::string(text.substr(i + 1));
    }
    return std::string(text);
}

Detail::RoutineWait& WaitOf(Routine::Frame frame) noexcept
{
    return frame.promise().state->wait;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Routine

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (frame_)
            frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (frame_)
        frame_.destroy();
}

std::string Routine::Name() const
{
    return frame_ ? SimpleFunctionName(frame_.promise().function) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Waits

namespace Detail
{
void SuspendOnFrame(Routine::Frame frame) noexcept
{
    RoutineWait& wait = WaitOf(frame);
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.suspendedInFrame = Time::FrameCount();
}

void SuspendOnTime(Routine::Frame frame, RoutineWait::Kind kind, double seconds) noexcept
{
    RoutineWait& wait = WaitOf(frame);
    const FrameClock& clock = World::Current().Clock();
    wait.kind = kind;
    wait.suspendedInFrame = clock.frameCount;
    wait.due = (kind == RoutineWait::Kind::GameTime ? clock.gameTime : clock.unscaledTime) + seconds;
}

void SuspendOnCondition(Routine::Frame frame, bool (*test)(void*), void* subject) noexcept
{
    RoutineWait& wait = WaitOf(frame);
    wait.kind = RoutineWait::Kind::Condition;
    wait.suspendedInFrame = Time::FrameCount();
    wait.test = test;
    wait.subject = subject;
}
} // namespace Detail

// ---------------------------------------------------------------------------------------------
// Scheduler

RoutineScheduler::~RoutineScheduler()
{
    // The world stops every owner's routines before it goes; whatever is left is ended quietly.
    for (const auto& state : routines_)
        End(*state);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!routine.frame_)
        throw ArgumentException("The routine was already started or moved from.", "routine");
    SceneObject& object = owner.GetSceneObject();
    if (!object.ActiveInHierarchy())
    {
        Log::Error("Routine '" + routine.Name() + "' could not start because the scene object '" + object.Name() +
                       "' is inactive.",
                   &owner);
        return {};
    }
    if (owner.IsBeingDestroyed())
    {
        Log::Error("Routine '" + routine.Name() + "' could not start because the scene object '" + object.Name() +
                       "' is being destroyed.",
                   &owner);
        return {};
    }
    auto state = std::make_shared<Detail::RoutineState>();
    state->frame = std::exchange(routine.frame_, {});
    state->frame.promise().state = state.get();
    state->owner = Ref<Component>(owner);
    owner.startedRoutine_ = true;
    state->wait.suspendedInFrame = Time::FrameCount();
    routines_.push_back(state);
    Run(*state);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Stop(const Component& owner, const RoutineHandle& handle)
{
    if (handle.state_ && handle.state_->owner.Get() == &owner)
        Halt(*handle.state_);
}

void RoutineScheduler::StopAll(const Component& owner)
{
    // Index loop: a frame's destructors may start or stop routines.
    for (std::size_t i = 0; i < routines_.size(); ++i)
    {
        Detail::RoutineState& state = *routines_[i];
        if (state.running && state.owner.Get() == &owner)
            Halt(state);
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner)
{
    StopAll(owner);
}

void RoutineScheduler::ResumeFrame()
{
    // Routines started during this loop sit past `count` and wait for the next frame. The states
    // stay owned by routines_ until the compaction below, so the raw pointer is stable.
    const std::size_t count = routines_.size();
    const FrameClock& clock = World::Current().Clock();
    for (std::size_t i = 0; i < count; ++i)
    {
        Detail::RoutineState& state = *routines_[i];
        if (!state.running)
            continue;
        // The world stops routines on deactivation and destroy; this keeps a routine that slipped
        // past that from ever running on a dead or parked component.
        Component* owner = state.owner.GetIfPresent();
        if (owner == nullptr || !owner->GetSceneObject().ActiveInHierarchy())
        {
            Halt(state);
            continue;
        }
        if (WaitIsOver(state, clock))
            Run(state);
    }
    std::erase_if(routines_, [](const auto& state) { return !state->running; });
}

bool RoutineScheduler::WaitIsOver(Detail::RoutineState& state, const FrameClock& clock)
{
    const Detail::RoutineWait& wait = state.wait;
    if (clock.frameCount <= wait.suspendedInFrame)
        return false;
    switch (wait.kind)
    {
    case Detail::RoutineWait::Kind::NextFrame:
        return true;
    case Detail::RoutineWait::Kind::GameTime:
        return clock.gameTime >= wait.due;
    case Detail::RoutineWait::Kind::RealTime:
        return clock.unscaledTime >= wait.due;
    case Detail::RoutineWait::Kind::Condition:
        // Apart, so that the checks above stay small enough to be inlined into the frame's loop.
        return ConditionIsMet(state);
    }
    return false;
}

bool RoutineScheduler::ConditionIsMet(Detail::RoutineState& state)
{
    const Detail::RoutineWait& wait = state.wait;
    // Marked as executing: the predicate may stop its own routine, whose frame holds it.
    bool over = false;
    state.executing = true;
    try
    {
        over = wait.test(wait.subject);
    }
    catch (...)
    {
        World::LogEscapedException(state.owner.Get(), std::current_exception());
        state.running = false;
    }
    state.executing = false;
    if (!state.running)
    {
        End(state);
        return false;
    }
    return over;
}

void RoutineScheduler::Run(Detail::RoutineState& state)
{
    state.executing = true;
    state.frame.resume();
    state.executing = false;
    // Tested before it is taken: moving an exception_ptr out costs more than the test, on every step.
    if (state.frame.promise().error)
        World::LogEscapedException(state.owner.Get(), std::exchange(state.frame.promise().error, nullptr));
    if (state.frame.done() || !state.running)
        End(state);
}

void RoutineScheduler::Halt(Detail::RoutineState& state)
{
    state.running = false;
    // A routine that is running right now (it stopped itself, or a hook it raised stopped it) is
    // ended by Run once its step returns.
    if (!state.executing)
        End(state);
}

void RoutineScheduler::End(Detail::RoutineState& state)
{
    state.running = false;
    // Cleared first: the frame's destructors may reach this routine again through its handle.
    if (Routine::Frame frame = std::exchange(state.frame, {}))
        frame.destroy();
}

int RoutineScheduler::RunningCount() const noexcept
{
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return state->running; }));
}

// ---------------------------------------------------------------------------------------------
// The component's side

RoutineHandle Component::StartRoutine(Routine routine)
{
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    World::Current().Routines().Stop(*this, handle);
}

void Component::StopAllRoutines()
{
    World::Current().Routines().StopAll(*this);
}

} // namespace Engine
