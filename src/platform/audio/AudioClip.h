#pragma once
// AudioClip: a sound as a data asset. It holds no samples, only what playback needs: the clip's name
// (the asset's), its length in seconds, and the project-relative path of its sound file (WAV, OGG or
// FLAC), which a sound back end decodes when the program makes sound.
//
//   {"type": "HostkitEngine.AudioClip", "name": "Footstep", "fields": {"length": 0.42, "file":
//   "Assets/Sounds/step.wav"}}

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
    /// The sound file's project-relative path; empty for a clip that is only timed.
    const std::string& FilePath() const noexcept { return file_; }
    void SetFilePath(std::string path) { file_ = std::move(path); }

private:
    float length_ = 0;
    std::string file_;
};

} // namespace Engine
