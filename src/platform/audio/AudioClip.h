#pragma once
// AudioClip: a sound as a data asset. This stand-in holds no samples, only what playback needs: the
// clip's name (the asset's) and its length in seconds.
//
//   {"type": "HostkitEngine.AudioClip", "name": "Footstep", "fields": {"length": 0.42}}

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Engine
{

class AudioClip : public Object
{
    TARN_OBJECT(AudioClip, Object, "HostkitEngine.AudioClip")

public:
    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds);

    /// Seconds of sound at pitch 1; never negative (a negative or NaN stored length reads as 0).
    float Length() const noexcept;
    void SetLength(float seconds) noexcept { length_ = seconds; }

private:
    float length_ = 0;
};

} // namespace Engine
