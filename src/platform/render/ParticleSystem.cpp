/*
 * Models an effect purely as a list of game times at which its living particles die.
 * ParticleSimulation calls Advance in each Update phase for the listed systems that are live and
 * not paused; it drops passed deaths, then adds the births due since emission began. Resuming and
 * Simulate shift this timeline instead of stepping through it. OnEnable lists a system, and
 * AdvanceAll unlists it once it is destroyed or no longer live.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/math/Random.h"
#include "platform/world/Reflect.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

TARN_DEFINE_TYPE(ParticleSystem)
{
    type.Field("duration", &ParticleSystem::duration_)
        .Field("looping", &ParticleSystem::looping_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake_)
        .Field("emissionRate", &ParticleSystem::emissionRate_)
        .Field("startLifetime", &ParticleSystem::startLifetime_)
        .Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness_)
        .Field("maxParticles", &ParticleSystem::maxParticles_);
}

void ParticleSystem::Play()
{
    if (paused_)
        Resume();
    if (!playing_)
        BeginEmission(World::Current().Clock().gameTime);
}

void ParticleSystem::BeginEmission(double at)
{
    playing_ = true;
    emitting_ = true;
    emitStart_ = at;
    // Only the birth counter restarts; particles left from an earlier run stay in deathTimes_ and
    // still count towards maxParticles_.
    born_ = 0;
    deathTimes_.reserve(static_cast<std::size_t>(std::max(0, maxParticles_)));
}

void ParticleSystem::Pause()
{
    if (!playing_ || paused_)
        return;
    paused_ = true;
    pausedAt_ = World::Current().Clock().gameTime;
}

void ParticleSystem::Stop()
{
    // Resuming first moves the death times past the pause; otherwise particles whose time passed
    // meanwhile would all die at the next update.
    if (paused_)
        Resume();
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear()
{
    deathTimes_.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart)
{
    const double forward = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    SimulateThis(forward, restart);
    if (!withChildren)
        return;
    for (ParticleSystem* child : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this)
            child->SimulateThis(forward, restart);
}

void ParticleSystem::SimulateThis(double seconds, bool restart)
{
    // Read before any state changes, because it depends on paused_: an already paused system goes
    // on from its pause time, not from the world's clock.
    const double now = StandingTime();
    if (restart)
    {
        deathTimes_.clear();
        playing_ = false;
    }
    if (!playing_)
        BeginEmission(now);
    // Running `seconds` forward is the same as having started that much earlier.
    ShiftTimeline(-seconds);
    // Example: a fresh start at game time 20 moved by 3 seconds now begins at 17, so a rate of 10
    // gives 31 births, the first at 17.
    Advance(now);
    paused_ = playing_;
    pausedAt_ = now;
}

float ParticleSystem::Time() const
{
    if (!playing_)
        return 0;
    const double elapsed = std::max(0.0, StandingTime() - emitStart_);
    if (!looping_)
        return static_cast<float>(std::min(elapsed, static_cast<double>(std::max(0.0f, duration_))));
    // With a duration of 5, 12 elapsed seconds read as 2. The test keeps fmod from dividing by
    // zero.
    return duration_ > 0 ? static_cast<float>(std::fmod(elapsed, static_cast<double>(duration_))) : 0.0f;
}

double ParticleSystem::StandingTime() const
{
    return paused_ ? pausedAt_ : World::Current().Clock().gameTime;
}

void ParticleSystem::ShiftTimeline(double seconds)
{
    emitStart_ += seconds;
    for (double& death : deathTimes_)
        death += seconds;
}

void ParticleSystem::Resume()
{
    // Paused at 10 and resumed at 14, a death due at 12 moves to 16, leaving the particle its 2
    // seconds.
    ShiftTimeline(World::Current().Clock().gameTime - pausedAt_);
    paused_ = false;
}

void ParticleSystem::OnEnable()
{
    ParticleSimulation& simulation = World::Current().Service<ParticleSimulation>();
    // The flag prevents a second entry when a system is disabled and enabled again before
    // AdvanceAll has unlisted it.
    if (!listed_)
    {
        listed_ = true;
        simulation.systems_.emplace_back(*this);
    }
    if (playOnAwake_ && !playing_)
        Play();
}

void ParticleSystem::Advance(double now)
{
    // Deaths go first so that they make room under maxParticles_ for the births below.
    const auto kept =
        std::remove_if(deathTimes_.begin(), deathTimes_.end(), [now](double death) { return death <= now; });
    deathTimes_.erase(kept, deathTimes_.end());
    if (!emitting_)
        return;
    double elapsed = now - emitStart_;
    if (!looping_ && elapsed >= duration_)
    {
        elapsed = std::max(0.0f, duration_);
        emitting_ = false;
    }
    // Births are counted from the start (particle k is born at start + k / rate), so the count
    // never drifts; the cycles of a looping system simply run on. A system that is not emitting
    // any more still gets the births its last stretch of emission was due.
    const long long due = emissionRate_ > 0 ? static_cast<long long>(std::floor(elapsed * emissionRate_)) + 1 : 0;
    const double spread = std::clamp(lifetimeRandomness_, 0.0f, 1.0f);
    // Particle 0 is born at the very start, hence the + 1 in the count: 0.25 seconds at rate 10
    // make 3 due, at 0, 0.1 and 0.2. A rate of 0 or less makes none due, so the division below is
    // never reached with it.
    for (; born_ < due; ++born_)
    {
        const double birth = emitStart_ + static_cast<double>(born_) / emissionRate_;
        // Only a random lifetime draws from the random source, so plain effects leave its sequence alone.
        const double lifetime = spread > 0 ? startLifetime_ * (1.0 - spread * Random::Value()) : startLifetime_;
        // A particle that would already be dead, or finds no room, is skipped but still counted in
        // born_, so it isn't tried again later.
        if (birth + lifetime > now && static_cast<int>(deathTimes_.size()) < maxParticles_)
            deathTimes_.push_back(birth + lifetime);
    }
    if (!emitting_ && deathTimes_.empty())
        playing_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::LiveSystems()
{
    std::vector<ParticleSystem*> live;
    World* world = World::CurrentOrNull();
    if (world == nullptr)
        return live;
    // The list can still hold systems disabled or destroyed since the last Update, so each is
    // checked here.
    for (const auto& system : world->Service<ParticleSimulation>().Systems())
        if (ParticleSystem* present = system.GetIfPresent(); present != nullptr && present->IsActiveAndEnabled())
            live.push_back(present);
    return live;
}

// ---------------------------------------------------------------------------------------------

ParticleSimulation::ParticleSimulation(World& world)
    : world_(world), handler_(world.AddPhaseHandler(FramePhase::Update, [this] { AdvanceAll(); }))
{
}

ParticleSimulation::~ParticleSimulation()
{
    // The handler's lambda captures this, so it must not outlive the service.
    world_.RemovePhaseHandler(handler_);
}

void ParticleSimulation::AdvanceAll()
{
    const double now = world_.Clock().gameTime;
    // Compacts the list in place and keeps its order: if the second of three systems is off, the
    // third moves to index 1 and the list shrinks to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < systems_.size(); ++i)
    {
        ParticleSystem* system = systems_[i].GetIfPresent();
        if (system == nullptr || !system->IsActiveAndEnabled())
        {
            if (system != nullptr)
                system->listed_ = false;
            continue;
        }
        if (!system->paused_)
            system->Advance(now);
        systems_[kept++] = std::move(systems_[i]);
    }
    systems_.resize(kept);
}

} // namespace Engine
