#pragma once
// Mixer: the engine's sound, mixed from the world's playing audio sources (AudioSource.h) on the audio
// clock into stereo at a fixed output rate. docs/AUDIO.md says what is heard.
//
// Sample n of the output is audio time n / rate. Each source adds its clip at the position it plays
// then (so pitch, looping, pauses and scheduled starts are exact to the sample), read with linear
// interpolation from the clip's own rate; a mono clip goes to both sides. The gain is the source's
// volume times its mixer group's level: the group's mixer parameter "<group name>Volume" and the
// mixer's "MasterVolume", both in decibels when exposed (0 dB otherwise), and for a spatial source
// its level at its distance from the audio listener and its balance toward the listener's side it
// is on. Clips are decoded on their first use; one whose file is missing or bad is silent after one
// error naming the file. Mixing allocates nothing once the block and the clips are in place.

#include "backends/sound/SoundFile.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace Engine
{
class AudioClip;
class AudioSource;
class Transform;
class World;
} // namespace Engine

namespace Engine::Sound
{

/// The gains of the left and right output.
struct StereoGain
{
    float left = 1;
    float right = 1;
};

class Mixer
{
public:
    static constexpr int DefaultRate = 48000;

    explicit Mixer(std::filesystem::path projectRoot, int rate = DefaultRate);

    int Rate() const noexcept { return rate_; }
    /// Mixes output samples [first, first + count) of what the world's sources play, as interleaved
    /// stereo into `stereo` (resized to 2 * count). Call with the state the sources have at the start
    /// of the block; blocks follow each other without gaps.
    void Render(World& world, std::int64_t first, int count, std::vector<float>& stereo);

private:
    struct Clip
    {
        Ref<AudioClip> owner;
        DecodedSound sound;
    };
    const DecodedSound* SoundOf(const AudioClip& clip);
    void Add(const AudioSource& source, const DecodedSound& sound, StereoGain gain, std::int64_t first, int count,
             std::vector<float>& stereo) const;

    std::filesystem::path projectRoot_;
    int rate_;
    std::unordered_map<InstanceId, Clip> clips_;
};

/// A level in decibels as a gain factor (0 dB is 1; -80 dB and below are silence).
float DecibelsToGain(float decibels);

} // namespace Engine::Sound
