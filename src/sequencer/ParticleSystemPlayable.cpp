/*
 * Makes a copy of a particle-system template under the bound target when the clip starts, and
 * decides what becomes of it afterwards. ProcessFrame creates the copy and finishes the clip; the
 * state change then runs CleanUp, which either destroys the copy or leaves it for the next pass.
 */
#include "sequencer/ParticleSystemPlayable.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/Exceptions.h"

namespace Tarn::Corvale::Sequencer
{

namespace
{

constexpr double ParticleCleanDelay = 0.1;

} // namespace

void ParticleSystemPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    if (t < StartTime())
        return;
    // The guard is the copy itself, not the play state: a copy kept through a reset is found here
    // and no second one is made.
    if (!_particleSystemInstance)
    {
        Data::PlayParticleSystemNode& node = Node();
        Engine::ParticleSystem* particleTemplate = node.Template();
        if (particleTemplate == nullptr)
            throw Engine::NullReferenceException("The clip has no particle-system template.");
        Engine::Transform& parent = node.Binder().Target().GetTransform();
        Engine::ParticleSystem& instance = Engine::Instantiate(*particleTemplate, &parent);
        _particleSystemInstance = instance;
        // A copy that stays is handed to the node, which outlasts this run's playable and destroys
        // the copy when it builds the next one.
        if (!node.CleanOnFinished())
            node.KeepLeftInstance(instance.GetSceneObject());
    }
    // Tested after the creation, so a clip from 1 to 1.5 whose first frame comes at 2 still makes
    // its copy.
    if (t > EndTime())
        SetState(PlayState::Finished);
}

void ParticleSystemPlayable::CleanUp()
{
    Engine::ParticleSystem* instance = _particleSystemInstance.GetIfPresent();
    // Finishing and a later reset both come here; the second call, or a clip that never started,
    // finds no copy.
    if (!Node().CleanOnFinished() || instance == nullptr)
        return;
    Engine::Destroy(instance->GetSceneObject(), ParticleCleanDelay);
    // Forgotten at once although the object lives on for the delay, so a pass starting meanwhile
    // makes a new copy.
    _particleSystemInstance = nullptr;
}

PlayState ParticleSystemPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    if (value == PlayState::Uninitalized || value == PlayState::Finished)
        CleanUp();
    return value;
}

} // namespace Tarn::Corvale::Sequencer
