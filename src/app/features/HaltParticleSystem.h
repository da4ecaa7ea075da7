#pragma once
// HaltParticleSystem: an authoring aid that holds the particle systems of its object and of every
// object below it (inactive ones included, collected on the first frame) and offers commands that
// act on all of them at once: "Resim 0" and "Resim 1" restart each system and simulate it to 0 s or
// 1 s, leaving it paused there; "Play", "Pause" and "Stop" do what they say. Every frame it records
// each system's playing, paused and stopped state and its time, for inspection.

#include "platform/render/ParticleSystem.h"
#include "platform/world/Component.h"

#include <vector>

namespace Tarn::Corvale
{

class HaltParticleSystem : public Engine::Component
{
    TARN_OBJECT(HaltParticleSystem, Engine::Component, "Tarn.Corvale.HaltParticleSystem")

public:
    void Resim0() { Resimulate(0); }
    void Resim1() { Resimulate(1); }
    void Play();
    void Pause();
    void Stop();

    const std::vector<bool>& Playing() const noexcept { return _playing; }
    const std::vector<bool>& Paused() const noexcept { return _paused; }
    const std::vector<bool>& Stopped() const noexcept { return _stopped; }
    const std::vector<float>& Times() const noexcept { return _time; }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Resimulate(float seconds);
    // The collected systems that still exist.
    std::vector<Engine::ParticleSystem*> Systems() const;

    std::vector<bool> _playing;
    std::vector<bool> _paused;
    std::vector<bool> _stopped;
    std::vector<float> _time;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems;
};

} // namespace Tarn::Corvale
