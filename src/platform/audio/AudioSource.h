#pragma once
// AudioSource: plays an audio clip on the audio clock (Time::AudioTime(), which runs on real time,
// so a time scale of 0 does not hold sounds). This stand-in makes no sound; it keeps the playback
// state that callers observe:
//
//   Play()               starts the clip from its beginning now (restarting a playing source);
//   PlayScheduled(t)     starts it when the audio clock reaches t; a time already reached plays now.
//                        The source counts as playing from the call on;
//   Pause() / UnPause()  hold and resume the playback position (a scheduled start keeps the rest
//                        of its delay);
//   Stop()               ends playback; the position goes back to 0.
//
// The position advances by |pitch| seconds per second of audio time. A source that does not loop
// stops once its clip has played through; a looping one wraps. Playback advances in the Time phase,
// right after the clocks, so every step of a frame sees the same state: a sound that ended between
// two frames reads as stopped in the whole of the next frame. A source only plays while it is
// enabled and its scene object is active: Play on such a source logs a warning and does nothing,
// and disabling or deactivating a playing source stops it. Changing the clip stops playback.
//
// Spatial settings say how a mixer places the sound relative to the audio listener
// (AudioListener.h): SpatialBlend 0 (the default) is heard the same everywhere, 1 is attenuated by
// the distance from the listener (DistanceGain) and panned toward the side it is on, and values in
// between mix the two. The stand-in only stores them.
// Frame thread only.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Enum.h"
#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class AudioListener;

/// How a spatial source's level falls with distance beyond its minimum distance.
enum class AudioRolloffMode : std::int32_t
{
    /// MinDistance / distance: the level halves (-6 dB) with each doubling of the distance.
    Logarithmic = 0,
    /// Falls in a straight line to silence at MaxDistance.
    Linear = 1,
};
TARN_ENUM(AudioRolloffMode, "HostkitEngine.AudioRolloffMode", Logarithmic, Linear)

class AudioSource : public Component
{
    TARN_OBJECT(AudioSource, Component, "HostkitEngine.AudioSource")

public:
    /// The clip to play; null when unset or destroyed.
    AudioClip* Clip() const noexcept { return clip_.GetIfPresent(); }
    /// Stops playback when the clip changes.
    void SetClip(AudioClip* clip);
    /// Stored as given; this stand-in does not mix.
    float Volume() const noexcept { return volume_; }
    void SetVolume(float volume) noexcept { volume_ = volume; }
    float Pitch() const noexcept { return pitch_; }
    /// Keeps the current position; the rest plays at the new rate.
    void SetPitch(float pitch);
    bool Loop() const noexcept { return loop_; }
    /// Turning looping off while playing lets the current pass play to the clip's end.
    void SetLoop(bool loop);
    /// The mixer group the source plays into; null when unset or destroyed.
    AudioMixerGroup* OutputGroup() const noexcept { return outputGroup_.GetIfPresent(); }
    void SetOutputGroup(AudioMixerGroup* group) { outputGroup_ = group; }

    /// 0 (2D) to 1 (3D), stored as given; a mixer takes it within [0, 1] and NaN as 0.
    float SpatialBlend() const noexcept { return spatialBlend_; }
    void SetSpatialBlend(float blend) noexcept { spatialBlend_ = blend; }
    /// Within this distance the sound is at full level (default 1).
    float MinDistance() const noexcept { return minDistance_; }
    void SetMinDistance(float distance) noexcept { minDistance_ = distance; }
    /// Beyond this distance the level stays as it is there (default 500).
    float MaxDistance() const noexcept { return maxDistance_; }
    void SetMaxDistance(float distance) noexcept { maxDistance_ = distance; }
    AudioRolloffMode RolloffMode() const noexcept { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) noexcept { rolloffMode_ = mode; }
    /// The level, from 1 to 0, of the fully spatial sound at `distance` from the listener: 1 up to
    /// MinDistance, then by the rolloff mode up to MaxDistance, and the level there beyond it. A
    /// minimum distance of 0 or less, or a maximum below the minimum, is taken as the minimum.
    float DistanceGain(float distance) const noexcept;

    void Play();
    void PlayScheduled(double audioTime);
    void Stop();
    void Pause();
    void UnPause();

    /// Playing, or scheduled to play; false while paused and once stopped or played through.
    bool IsPlaying() const noexcept { return state_ == State::Playing || state_ == State::Scheduled; }
    bool IsPaused() const noexcept { return state_ == State::Paused; }
    /// Seconds into the clip (0 while stopped or waiting for a scheduled start).
    float Time() const;
    /// Seconds into the clip at audio time `audioTime` (now or ahead, with nothing changed in between),
    /// or -1 when it is silent then: stopped, paused, before a scheduled start or played through. What
    /// a mixer reads.
    double SoundingPosition(double audioTime) const;

protected:
    void OnDisable() override;

private:
    friend class AudioPlayback;
    enum class State
    {
        Stopped,
        Scheduled,
        Playing,
        Paused,
    };

    double Now() const;
    double Rate() const;
    double PositionAt(double now) const;
    // Starts playing (or waiting) from `audioTime`; false when the source cannot play.
    bool Start(double audioTime);
    // Moves a scheduled start into playback and ends a played-through clip; called each frame by
    // the audio service while the source is playing or scheduled.
    void Advance(double now);
    // Restarts the position count at `now`, keeping the current position.
    void Reanchor(double now);

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> outputGroup_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;

    State state_ = State::Stopped;
    // Playing: the audio time at which the position was `anchorPosition_`. Scheduled: the start.
    double anchorTime_ = 0;
    double anchorPosition_ = 0;
    // Paused: what was left of a scheduled start's delay (negative when playback had begun).
    double pausedDelay_ = -1;
    // Listed with the audio service, which advances the source each frame.
    bool listed_ = false;
};

/// The world's playing audio sources, advanced in the Time phase. Made on the first Play.
class AudioPlayback final : public WorldService
{
public:
    explicit AudioPlayback(World& world);
    ~AudioPlayback() override;

    /// Sources listed as playing or scheduled (stopped ones leave at the next advance).
    std::size_t ActiveCount() const noexcept { return active_.size(); }
    /// Those sources, in the order they started.
    const std::vector<Ref<AudioSource>>& Active() const noexcept { return active_; }
    /// The enabled audio listeners, in creation order (AudioListener::Current picks the live one).
    const std::vector<AudioListener*>& Listeners() const noexcept { return listeners_; }

private:
    friend class AudioSource;
    friend class AudioListener;
    void List(AudioSource& source);
    void AdvanceAll();
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    World& world_;
    World::HandlerId handler_;
    std::vector<Ref<AudioSource>> active_;
    std::vector<AudioListener*> listeners_;
};

} // namespace Engine
