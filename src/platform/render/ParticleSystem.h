#pragma once
// ParticleSystem: a stand-in for an effect that emits particles. Nothing is drawn; the system keeps
// how many particles are alive, so sequences and tests can see an effect start, thin out and end.
//
// Playing, it emits `emissionRate` particles per second of game time, evenly spaced from the moment
// Play was called, for `duration` seconds (again and again while `looping`). Each particle lives
// `startLifetime` seconds, shortened by up to `lifetimeRandomness` of that through one draw of the
// engine's random source when it is born (no draw when the randomness is 0), so a seeded run gives
// the same count on every frame. At
// most `maxParticles` live at once; a particle due while the system is full is not born.
//
// The count advances in the Update phase, after the per-frame steps, while the component is live;
// a system that was not live catches up with game time (the births and deaths of the gap) once it
// is live again. Stop ends emission and lets the living particles
// die out; Clear removes them at once. Pause freezes the system where it stands (no births, no
// deaths, its time held) until Play resumes it or Stop ends it. Simulate moves a system forward by
// a given time at once, as if that much game time had passed, and leaves it paused there; the
// authoring tool uses it to show an effect at a chosen moment. With `playOnAwake` the system plays when it becomes
// live, so a copy made from a template starts by itself. Live systems are listed by LiveSystems().

#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <vector>

namespace Engine
{

class ParticleSystem : public Component
{
    TARN_OBJECT(ParticleSystem, Component, "HostkitEngine.ParticleSystem")

public:
    /// Starts emitting now; a paused system resumes where it was paused; a system that plays
    /// already goes on as it is.
    void Play();
    /// Freezes a playing system: no births, no deaths and its time held until Play or Stop.
    void Pause();
    /// Ends emission; the particles alive live out their lifetimes.
    void Stop();
    /// Runs the system `seconds` forward at once and leaves it paused there. With `restart` it first
    /// drops its particles and starts from time 0; without, it goes on from where it stands (a
    /// stopped system starts emitting). With `withChildren` the systems below this object, inactive
    /// ones included, are simulated the same way. A negative or non-finite time counts as 0.
    void Simulate(float seconds, bool withChildren, bool restart);
    /// Removes every living particle; emission goes on as it was.
    void Clear();
    /// Emitting, or any particle still alive.
    bool IsAlive() const noexcept { return emitting_ || !deathTimes_.empty(); }
    /// Play was called, no Stop or Pause since, and the system is alive (a system that does not
    /// loop stops playing once its duration is over and its last particle has died).
    bool IsPlaying() const noexcept { return playing_ && !paused_ && IsAlive(); }
    bool IsPaused() const noexcept { return paused_; }
    /// Neither playing nor paused; particles left from before a Stop may still be dying out.
    bool IsStopped() const noexcept { return !IsPlaying() && !paused_; }
    bool IsEmitting() const noexcept { return emitting_ && !paused_; }
    /// Seconds into the current emission cycle (within `duration` for a looping system, held at
    /// `duration` once a system that does not loop is over); 0 when stopped.
    float Time() const;
    int ParticleCount() const noexcept { return static_cast<int>(deathTimes_.size()); }

    float Duration() const noexcept { return duration_; }
    void SetDuration(float seconds) noexcept { duration_ = seconds; }
    bool Looping() const noexcept { return looping_; }
    void SetLooping(bool looping) noexcept { looping_ = looping; }
    bool PlayOnAwake() const noexcept { return playOnAwake_; }
    void SetPlayOnAwake(bool play) noexcept { playOnAwake_ = play; }
    float EmissionRate() const noexcept { return emissionRate_; }
    void SetEmissionRate(float perSecond) noexcept { emissionRate_ = perSecond; }
    float StartLifetime() const noexcept { return startLifetime_; }
    void SetStartLifetime(float seconds) noexcept { startLifetime_ = seconds; }
    float LifetimeRandomness() const noexcept { return lifetimeRandomness_; }
    void SetLifetimeRandomness(float share) noexcept { lifetimeRandomness_ = share; }
    int MaxParticles() const noexcept { return maxParticles_; }
    void SetMaxParticles(int count) noexcept { maxParticles_ = count; }

    /// The live systems of the current world, in the order they became live.
    static std::vector<ParticleSystem*> LiveSystems();

protected:
    void OnEnable() override;

private:
    friend class ParticleSimulation;
    // Births due up to game time `now` and deaths passed by it.
    void Advance(double now);
    // Emission from game time `at`, counted from the first particle.
    void BeginEmission(double at);
    // The game time the system stands at: the moment it was paused, else the world's.
    double StandingTime() const;
    // Moves the start of emission and every death by `seconds` of game time.
    void ShiftTimeline(double seconds);
    // Ends a pause: the time spent paused is added to the timeline, so nothing moved meanwhile.
    void Resume();
    void SimulateThis(double seconds, bool restart);

    float duration_ = 5;
    bool looping_ = true;
    bool playOnAwake_ = true;
    float emissionRate_ = 10;
    float startLifetime_ = 5;
    float lifetimeRandomness_ = 0;
    int maxParticles_ = 1000;

    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool listed_ = false;
    double pausedAt_ = 0;
    double emitStart_ = 0;
    long long born_ = 0;
    // Game times at which the living particles die; room for maxParticles is made when playing starts.
    std::vector<double> deathTimes_;
};

// The world's list of live particle systems, advanced in the Update phase.
class ParticleSimulation final : public WorldService
{
public:
    explicit ParticleSimulation(World& world);
    ~ParticleSimulation() override;

    const std::vector<Ref<ParticleSystem>>& Systems() const noexcept { return systems_; }

private:
    friend class ParticleSystem;
    void AdvanceAll();

    World& world_;
    World::HandlerId handler_;
    std::vector<Ref<ParticleSystem>> systems_;
};

} // namespace Engine
