/*
 * Ties listeners to the world's AudioPlayback service: enabling adds one to its list, disabling
 * takes it out, and Current searches that list.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(AudioListener) {}

AudioListener* AudioListener::Current()
{
    World* world = World::CurrentOrNull();
    if (world == nullptr)
        return nullptr;
    // List order decides, so when several are live the first entry wins.
    for (AudioListener* listener : world->Service<AudioPlayback>().Listeners())
        if (listener->IsActiveAndEnabled())
            return listener;
    return nullptr;
}

void AudioListener::OnEnable()
{
    World::Current().Service<AudioPlayback>().AddListener(*this);
}

void AudioListener::OnDisable()
{
    World::Current().Service<AudioPlayback>().RemoveListener(*this);
}

} // namespace Engine
