#pragma once
// The engine's audio stand-ins: clips, sources playing on the audio clock, mixers with exposed float
// parameters and their output groups. See AudioClip.h, AudioSource.h and AudioMixer.h.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace Engine
{

/// Registers the audio types (clip, mixer, mixer group, source, listener); calling it again changes nothing.
void RegisterAudioTypes();

} // namespace Engine
