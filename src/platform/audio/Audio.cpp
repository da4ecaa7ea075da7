/*
 * Fills the type registry with the audio classes; component types it does not know load as
 * MissingComponent.
 */
#include "platform/audio/Audio.h"

namespace Engine
{

void RegisterAudioTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<AudioClip>();
    registry.Register<AudioMixer>();
    registry.Register<AudioMixerGroup>();
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

} // namespace Engine
