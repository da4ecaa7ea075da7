#include "platform/audio/AudioClip.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(AudioClip)
{
    type.Field("length", &AudioClip::length_).Field("file", &AudioClip::file_);
}

AudioClip::AudioClip(std::string name, float lengthSeconds) : length_(lengthSeconds)
{
    SetName(std::move(name));
}

float AudioClip::Length() const noexcept
{
    // Playback divides and wraps by the length: a broken stored value must not reach it.
    return length_ > 0 ? length_ : 0.0f;
}

} // namespace Engine
