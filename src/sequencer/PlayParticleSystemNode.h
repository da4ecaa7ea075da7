#pragma once
// PlayParticleSystemNode (menu "Play Particle System"): makes a copy of a particle-system template
// under the binder's target when the clip starts (the template's local pose becomes the pose relative
// to the target); the copy plays by its own settings. With `_cleanOnFinished` the copy is destroyed
// 0.1 s after the clip ends or its run stops; without, it stays in the scene after the clip and a
// looping sequence reuses it. A copy left by an earlier run is destroyed when the node makes the
// playable of a new run, so runs do not pile copies up in the scene.

#include "sequencer/ClipNode.h"

#include "entities/Binder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Sequencer::Data
{

class PlayParticleSystemNode : public ClipNode
{
    TARN_OBJECT(PlayParticleSystemNode, ClipNode, "Tarn.Corvale.Sequencer.Data.PlayParticleSystemNode")

public:
    float StartTime() const override { return _startTime; }
    TimeUse StartTimeUse() const override { return _startTimeUse; }
    float Duration() const override { return _duration; }
    void SetStartTime(float startTime) noexcept { _startTime = startTime; }
    void SetStartTimeUse(TimeUse use) noexcept { _startTimeUse = use; }
    void SetDuration(float duration) noexcept { _duration = duration; }

    /// Where the copy is attached.
    Corvale::Data::Entities::Binder& Binder() noexcept { return binder; }
    /// The particle system on an object template that is copied.
    Engine::ParticleSystem* Template() const noexcept { return _template.GetIfPresent(); }
    void SetTemplate(Engine::ParticleSystem* particleTemplate) { _template = particleTemplate; }
    bool CleanOnFinished() const noexcept { return _cleanOnFinished; }
    void SetCleanOnFinished(bool clean) noexcept { _cleanOnFinished = clean; }

    /// A ParticleSystemPlayable; destroys the copy an earlier run left in the scene.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

    /// Run-time: remembers the copy a run leaves in the scene, for the next run to destroy.
    void KeepLeftInstance(Engine::SceneObject& instance) { leftInstance_ = instance; }

private:
    float _duration = 0;
    float _startTime = 0;
    TimeUse _startTimeUse = TimeUse::Fixed;
    Corvale::Data::Entities::Binder binder;
    Engine::Ref<Engine::ParticleSystem> _template;
    bool _cleanOnFinished = false;

    // Run-time: the copy the latest run left in the scene (without `_cleanOnFinished`).
    Engine::Ref<Engine::SceneObject> leftInstance_;
};

} // namespace Tarn::Corvale::Sequencer::Data
