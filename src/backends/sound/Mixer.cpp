/*
 * Mixes the active audio sources into a stereo block. Render clears the block, drops cached sounds
 * whose clips are gone, then for each source finds its decoded sound, multiplies volume, group
 * level and placement into two gains, and lets Add resample and sum it. Decoded sounds live in
 * clips_ by the clip's instance id, failed ones included as empty sounds, so a bad file is tried
 * once and then skipped.
 */
#include "backends/sound/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sound
{

namespace
{
// The level of the group's own and its mixer's master parameter.
float GroupGain(const AudioMixerGroup* group)
{
    const AudioMixer* mixer = group == nullptr ? nullptr : group->Mixer();
    if (mixer == nullptr)
        return 1;
    float decibels = 0, level = 0;
    // Adding decibels multiplies the gains: -20 for the group and -20 for the master make -40, a
    // gain of 0.01. A parameter that GetFloat does not find adds nothing.
    if (mixer->GetFloat(group->Name() + "Volume", level))
        decibels += level;
    if (mixer->GetFloat("MasterVolume", level))
        decibels += level;
    return DecibelsToGain(decibels);
}

// The level of each side of a source placed relative to the listener: the distance level mixed in by
// the spatial blend, and a balance toward the side the source is on (a source straight to the right
// is heard on the right only; one ahead, behind or above on both sides at the full level). A 2D
// source, or one without a listener to hear it from, is left as it is.
StereoGain SpatialGain(const AudioSource& source, const Transform* listener)
{
    // std::clamp lets NaN through, so it is turned into 0 first and the source plays as 2D.
    const float blend = std::clamp(std::isnan(source.SpatialBlend()) ? 0.0f : source.SpatialBlend(), 0.0f, 1.0f);
    if (blend == 0 || listener == nullptr)
        return {1, 1};
    const Vector3 offset = source.GetTransform().Position() - listener->Position();
    const float distance = offset.Magnitude();
    // With a blend of 0.5 and a distance gain of 0.2 the level is 0.5 + 0.1 = 0.6.
    const float level = 1 - blend + blend * source.DistanceGain(distance);
    // The sideways share of the direction, from -1 at the left to 1 at the right. A source exactly
    // at the listener has no direction and stays centred.
    const float side =
        distance > 0 && std::isfinite(distance) ? listener->InverseTransformDirection(offset).x / distance : 0.0f;
    const float pan = blend * std::clamp(side, -1.0f, 1.0f);
    // Panning only lowers the far side: a pan of 0.5 gives the left half the level and the right
    // the full level, not one and a half times it.
    return {level * std::min(1.0f, 1 - pan), level * std::min(1.0f, 1 + pan)};
}

bool EscapesTheProject(const std::filesystem::path& path)
{
    // Judges the path's parts alone, so "a/../b.wav" is refused even though it would end up
    // inside.
    return path.is_absolute() || std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}
} // namespace

float DecibelsToGain(float decibels)
{
    if (std::isnan(decibels) || decibels <= -80)
        return 0;
    // -20 dB gives 0.1, and 20 dB gives 10.
    return std::pow(10.0f, decibels / 20.0f);
}

Mixer::Mixer(std::filesystem::path projectRoot, int rate) : projectRoot_(std::move(projectRoot)), rate_(rate) {}

const DecodedSound* Mixer::SoundOf(const AudioClip& clip)
{
    // The entry is made before the file is read and stays if reading fails, which is what limits
    // the error to one. Map elements do not move when the table grows, so the returned pointer
    // holds until Render erases the entry.
    auto [entry, added] = clips_.try_emplace(clip.InstanceID());
    if (added)
    {
        entry->second.owner = const_cast<AudioClip*>(&clip);
        const std::filesystem::path path(clip.FilePath());
        std::string error;
        std::optional<DecodedSound> sound;
        // A clip without a file is silent but is not an error.
        if (path.empty())
            return &entry->second.sound;
        if (EscapesTheProject(path))
            error = "the sound path must name a file inside the project";
        else
            sound = ReadSoundFile(projectRoot_ / path, error);
        if (sound)
            entry->second.sound = std::move(*sound);
        else
            Log::Error(clip.FilePath() + ": " + error + "; clip '" + clip.Name() + "' is silent", &clip);
    }
    return &entry->second.sound;
}

void Mixer::Render(World& world, std::int64_t first, int count, std::vector<float>& stereo)
{
    stereo.assign(static_cast<std::size_t>(count) * 2, 0.0f);
    // Runs before any lookup of this block, so no sound pointer in use below is erased.
    for (auto at = clips_.begin(); at != clips_.end();)
        at = at->second.owner ? std::next(at) : clips_.erase(at);
    const AudioListener* listener = AudioListener::Current();
    const Transform* ears = listener == nullptr ? nullptr : &listener->GetTransform();
    for (const Ref<AudioSource>& handle : world.Service<AudioPlayback>().Active())
    {
        const AudioSource* source = handle.GetIfPresent();
        const AudioClip* clip = source == nullptr ? nullptr : source->Clip();
        const DecodedSound* sound = clip == nullptr ? nullptr : SoundOf(*clip);
        if (sound == nullptr || sound->samples.empty())
            continue;
        const float gain = source->Volume() * GroupGain(source->OutputGroup());
        const StereoGain placed = SpatialGain(*source, ears);
        const StereoGain sides{gain * placed.left, gain * placed.right};
        // An infinite or NaN gain would spoil the sum for all other sources, and a source silent
        // on both sides needs no mixing.
        if (std::isfinite(sides.left) && std::isfinite(sides.right) && (sides.left != 0 || sides.right != 0))
            Add(*source, *sound, sides, first, count, stereo);
    }
}

void Mixer::Add(const AudioSource& source, const DecodedSound& sound, StereoGain gain, std::int64_t first, int count,
                std::vector<float>& stereo) const
{
    const std::int64_t frames = sound.Frames();
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (int i = 0; i < count; ++i)
    {
        // Output sample 24000 at a rate of 48000 asks for the position at 0.5 seconds. A negative
        // answer leaves this sample without the source.
        const double position = source.SoundingPosition(static_cast<double>(first + i) / rate_);
        if (position < 0)
            continue;
        // The position in the clip's own frames: 0.5 seconds at 44100 is frame 22050.
        const double at = position * sound.sampleRate;
        const auto index = static_cast<std::int64_t>(at);
        if (index >= frames)
            continue;
        const auto fraction = static_cast<float>(at - static_cast<double>(index));
        // The last frame has no successor, so it is blended with itself rather than read past the
        // end.
        const std::int64_t next = std::min(index + 1, frames - 1);
        const auto sample = [&](std::size_t channel)
        {
            const float a = sound.samples[static_cast<std::size_t>(index) * channels + channel];
            const float b = sound.samples[static_cast<std::size_t>(next) * channels + channel];
            // At frame 10.25 this is three quarters of frame 10 and one quarter of frame 11.
            return a + (b - a) * fraction;
        };
        // Of a clip with more than two channels only the first two are heard.
        const float left = sample(0), right = channels > 1 ? sample(1) : left;
        stereo[static_cast<std::size_t>(i) * 2] += left * gain.left;
        stereo[static_cast<std::size_t>(i) * 2 + 1] += right * gain.right;
    }
}

} // namespace Engine::Sound
