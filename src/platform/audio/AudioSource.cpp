/*
 * Tracks playback as an anchor, a pair of audio time and clip position, from which the current
 * position is computed on demand. Play and PlayScheduled go through Start, which sets the anchor
 * and lists the source with the world's AudioPlayback service. In the Time phase the service calls
 * Advance on its listed sources, which begins due starts and ends finished clips. Stop and Pause
 * change only the source's own state; the service drops the source at its next pass.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/world/Reflect.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

TARN_DEFINE_TYPE(AudioSource)
{
    // Playback is advanced by the audio service, not by frame steps.
    type.Field("clip", &AudioSource::clip_)
        .Field("outputGroup", &AudioSource::outputGroup_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Field("rolloffMode", &AudioSource::rolloffMode_);
}

float AudioSource::DistanceGain(float distance) const noexcept
{
    // Distances that are not a number, and settings that make no sense, give full level rather than
    // a NaN in the mix.
    const float nearest = minDistance_ > 0 ? minDistance_ : 0.0f;
    const float farthest = maxDistance_ > nearest ? maxDistance_ : nearest;
    // Negated so that a NaN distance lands here too; a plain "distance <= nearest" would let it
    // through.
    if (!(distance > nearest))
        return 1;
    // With the default range of 1 to 500, Logarithmic gives 0.5 at distance 2 and stays at 0.002
    // from 500 on. Linear over 1 to 5 gives (5 - 3) / 4 = 0.5 at distance 3.
    const float heard = std::min(distance, farthest);
    if (rolloffMode_ == AudioRolloffMode::Linear)
        return farthest > nearest ? (farthest - heard) / (farthest - nearest) : 1.0f;
    return nearest > 0 ? nearest / heard : 1.0f;
}

void AudioSource::SetClip(AudioClip* clip)
{
    if (clip_.GetIfPresent() != clip && state_ != State::Stopped)
        Stop();
    clip_ = clip;
}

void AudioSource::SetPitch(float pitch)
{
    // The time since the anchor ran at the old rate. Without a new anchor, going from pitch 1 to 2
    // after 4 seconds would make the position jump from 4 to 8.
    if (state_ == State::Playing)
        Reanchor(Now());
    pitch_ = pitch;
}

void AudioSource::SetLoop(bool loop)
{
    // Stores the position under the old loop setting: 5 seconds into a looping 2 second clip is
    // position 1, so with looping off one second is left to play instead of the clip ending at
    // once.
    if (state_ == State::Playing)
        Reanchor(Now());
    loop_ = loop;
}

void AudioSource::Play()
{
    Start(Now());
}

void AudioSource::PlayScheduled(double audioTime)
{
    // A time that is not a number cannot be waited for: play at once rather than never.
    Start(std::isnan(audioTime) ? Now() : audioTime);
}

bool AudioSource::Start(double audioTime)
{
    ThrowIfDestroyed();
    if (!IsActiveAndEnabled())
    {
        Log::Warning(
            "The audio source on '" + Name() + "' cannot play: it is disabled or its scene object is inactive.", this);
        return false;
    }
    if (Clip() == nullptr)
    {
        Stop();
        return false;
    }
    const double now = Now();
    // A start time already reached plays now, from the beginning of the clip.
    const bool due = audioTime <= now + World::TimeTolerance;
    state_ = due ? State::Playing : State::Scheduled;
    anchorTime_ = due ? now : audioTime;
    anchorPosition_ = 0;
    pausedDelay_ = -1;
    World::Current().Service<AudioPlayback>().List(*this);
    return true;
}

void AudioSource::Stop()
{
    state_ = State::Stopped;
    anchorPosition_ = 0;
    pausedDelay_ = -1;
}

void AudioSource::Pause()
{
    const double now = Now();
    if (state_ == State::Playing)
    {
        // Must run before the state changes, because PositionAt returns the old anchorPosition_
        // once the source is paused.
        anchorPosition_ = PositionAt(now);
        pausedDelay_ = -1;
    }
    else if (state_ == State::Scheduled)
    {
        anchorPosition_ = 0;
        // A start due at 12 and paused at 10 keeps a delay of 2; resumed at 30, it plays at 32.
        // The clamp matters because a negative value means playback had already begun.
        pausedDelay_ = std::max(0.0, anchorTime_ - now);
    }
    else
        return;
    state_ = State::Paused;
}

void AudioSource::UnPause()
{
    if (state_ != State::Paused)
        return;
    const double now = Now();
    if (pausedDelay_ >= 0)
    {
        state_ = State::Scheduled;
        anchorTime_ = now + pausedDelay_;
    }
    else
    {
        state_ = State::Playing;
        anchorTime_ = now;
    }
    pausedDelay_ = -1;
    // A pass made while the source was paused has dropped it from the list, so it must be listed
    // again to be advanced.
    World::Current().Service<AudioPlayback>().List(*this);
}

float AudioSource::Time() const
{
    return static_cast<float>(PositionAt(Now()));
}

void AudioSource::OnDisable()
{
    if (state_ != State::Stopped)
        Stop();
}

double AudioSource::Now() const
{
    return World::Current().Clock().audioTime;
}

double AudioSource::Rate() const
{
    return std::abs(static_cast<double>(pitch_));
}

// With the anchor at time 10 and position 1 and a pitch of 2, time 13 gives 1 + 3 * 2 = 7, before
// wrapping or clamping to the clip length. A missing clip counts as length 0.
double AudioSource::PositionAt(double now) const
{
    if (state_ == State::Paused)
        return anchorPosition_;
    if (state_ != State::Playing)
        return 0;
    const AudioClip* clip = Clip();
    const double length = clip ? clip->Length() : 0.0;
    // Position from the anchor, not summed per frame, so long plays do not drift.
    const double position = anchorPosition_ + std::max(0.0, now - anchorTime_) * Rate();
    if (loop_ && length > 0)
        return std::fmod(position, length);
    return std::min(position, length);
}

// Works out a scheduled start itself instead of waiting for Advance: with a start at 20 and pitch
// 1, time 19 gives -1 and 21.5 gives 1.5, though the state is still Scheduled.
double AudioSource::SoundingPosition(double audioTime) const
{
    const AudioClip* clip = Clip();
    const double length = clip ? clip->Length() : 0.0;
    double position;
    if (state_ == State::Scheduled)
    {
        if (audioTime < anchorTime_)
            return -1;
        position = (audioTime - anchorTime_) * Rate();
    }
    else if (state_ == State::Playing)
        position = anchorPosition_ + std::max(0.0, audioTime - anchorTime_) * Rate();
    else
        return -1;
    if (!(length > 0))
        return -1;
    if (loop_)
        return std::fmod(position, length);
    return position < length ? position : -1;
}

void AudioSource::Reanchor(double now)
{
    anchorPosition_ = PositionAt(now);
    anchorTime_ = now;
}

void AudioSource::Advance(double now)
{
    if (state_ == State::Scheduled)
    {
        if (now + World::TimeTolerance < anchorTime_)
            return;
        // The start fell between two frames: the sound has been playing since then.
        state_ = State::Playing;
        // anchorTime_ keeps the scheduled time, so a start at 10.00 noticed at 10.02 is already
        // 0.02 seconds in at pitch 1.
        anchorPosition_ = 0;
    }
    if (state_ != State::Playing)
        return;
    const AudioClip* clip = Clip();
    if (clip == nullptr)
    {
        Stop();
        return;
    }
    const double length = clip->Length();
    // A looping source ends here only when its clip has no length, as there is nothing to wrap
    // around.
    const bool ended =
        loop_ ? length <= 0
              : anchorPosition_ + std::max(0.0, now - anchorTime_) * Rate() + World::TimeTolerance >= length;
    if (ended)
        Stop();
}

// ---------------------------------------------------------------------------------------------

AudioPlayback::AudioPlayback(World& world)
    : world_(world), handler_(world.AddPhaseHandler(FramePhase::Time, [this] { AdvanceAll(); }))
{
}

AudioPlayback::~AudioPlayback()
{
    // The handler captures this service's pointer, so it must not outlive the service.
    world_.RemovePhaseHandler(handler_);
}

void AudioPlayback::List(AudioSource& source)
{
    // A source stopped and restarted between two passes is still in the list; a second entry would
    // advance it twice per frame.
    if (source.listed_)
        return;
    source.listed_ = true;
    active_.emplace_back(source);
}

void AudioPlayback::AddListener(AudioListener& listener)
{
    ListInCreationOrder(listeners_, listener);
}

void AudioPlayback::RemoveListener(AudioListener& listener)
{
    std::erase(listeners_, &listener);
}

void AudioPlayback::AdvanceAll()
{
    const double now = world_.Clock().audioTime;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i)
    {
        AudioSource* source = active_[i].GetIfPresent();
        if (source == nullptr)
            continue;
        source->Advance(now);
        // Survivors move down over dropped entries, which keeps their order. Clearing listed_ lets
        // List add the source again later.
        if (source->IsPlaying())
            active_[kept++] = std::move(active_[i]);
        else
            source->listed_ = false;
    }
    active_.resize(kept);
}

} // namespace Engine
