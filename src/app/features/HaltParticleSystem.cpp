/*
 * Collects the particle systems at and below this object once, then samples their state every
 * frame and passes commands on to them. The four state lists and the list of systems share one
 * index, fixed on the first frame, so they must be sized together. Commands go through Systems,
 * which leaves out destroyed entries; before the first frame the collection is empty and they do
 * nothing. Systems added to the hierarchy later are not picked up.
 */
#include "app/features/HaltParticleSystem.h"

#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(HaltParticleSystem)
{
    type.Field("_playing", &HaltParticleSystem::_playing)
        .Field("_paused", &HaltParticleSystem::_paused)
        .Field("_stopped", &HaltParticleSystem::_stopped)
        .Field("_time", &HaltParticleSystem::_time)
        .Method("Resim 0", &HaltParticleSystem::Resim0)
        .Method("Resim 1", &HaltParticleSystem::Resim1)
        .Method("Play", &HaltParticleSystem::Play)
        .Method("Pause", &HaltParticleSystem::Pause)
        .Method("Stop", &HaltParticleSystem::Stop);
}

void HaltParticleSystem::OnFirstFrame()
{
    _particleSystems.clear();
    for (Engine::ParticleSystem* system : GetSceneObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
        _particleSystems.emplace_back(*system);
    // Sized here so that OnUpdate can write by index. Nothing has been sampled yet, so the states
    // start false and the times at 0.
    const std::size_t count = _particleSystems.size();
    _playing.assign(count, false);
    _paused.assign(count, false);
    _stopped.assign(count, false);
    _time.assign(count, 0.0f);
}

void HaltParticleSystem::OnUpdate()
{
    // A system destroyed since it was collected keeps its slot with the values last recorded.
    for (std::size_t i = 0; i < _particleSystems.size(); ++i)
    {
        const Engine::ParticleSystem* system = _particleSystems[i].GetIfPresent();
        if (system == nullptr)
            continue;
        _playing[i] = system->IsPlaying();
        _paused[i] = system->IsPaused();
        _stopped[i] = system->IsStopped();
        _time[i] = system->Time();
    }
}

std::vector<Engine::ParticleSystem*> HaltParticleSystem::Systems() const
{
    // Skipping destroyed systems shifts positions: with the second of three gone, the third sits
    // at index 1 here but keeps slot 2 in the state lists.
    std::vector<Engine::ParticleSystem*> present;
    for (const auto& system : _particleSystems)
        if (Engine::ParticleSystem* found = system.GetIfPresent())
            present.push_back(found);
    return present;
}

// The collection already holds the systems below this object, so each acts on itself only.
void HaltParticleSystem::Resimulate(float seconds)
{
    // Restarting makes the result independent of earlier runs: Resim 1 used twice ends at 1 s, not
    // 2.
    for (Engine::ParticleSystem* system : Systems())
        system->Simulate(seconds, false, true);
}

void HaltParticleSystem::Play()
{
    for (Engine::ParticleSystem* system : Systems())
        system->Play();
}

void HaltParticleSystem::Pause()
{
    for (Engine::ParticleSystem* system : Systems())
        system->Pause();
}

void HaltParticleSystem::Stop()
{
    for (Engine::ParticleSystem* system : Systems())
        system->Stop();
}

} // namespace Tarn::Corvale
