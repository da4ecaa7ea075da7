/*
 * Keeps a clock for one video: playing resets it, each frame step advances it, and every shown
 * frame asks the installed back end for a picture and takes back the length that later steps
 * measure the end against.
 */
#include "platform/render/VideoPlayer.h"

#include "platform/render/Texture.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"

#include <cmath>

namespace Engine
{

TARN_DEFINE_TYPE(VideoPlayer)
{
    type.Field("file", &VideoPlayer::file_)
        .Field("length", &VideoPlayer::length_)
        .Field("loop", &VideoPlayer::loop_)
        .Field("targetTexture", &VideoPlayer::target_);
}

namespace
{
VideoBackend*& InstalledVideoBackend() noexcept
{
    static VideoBackend* backend = nullptr;
    return backend;
}
} // namespace

VideoBackend* VideoBackend::Installed() noexcept
{
    return InstalledVideoBackend();
}

void VideoBackend::Install(VideoBackend* backend) noexcept
{
    InstalledVideoBackend() = backend;
}

Texture2D* VideoPlayer::TargetTexture() const noexcept
{
    return target_.GetIfPresent();
}

void VideoPlayer::SetTargetTexture(Texture2D* texture)
{
    target_ = texture;
}

void VideoPlayer::Play()
{
    state_ = VideoState::Playing;
    time_ = 0;
    // Shows the first picture at once and learns the decoded length before the first step needs
    // it.
    Show();
}

void VideoPlayer::Stop()
{
    state_ = VideoState::Stopped;
    time_ = 0;
}

void VideoPlayer::OnUpdate()
{
    if (state_ != VideoState::Playing)
        return;
    time_ += World::Current().Clock().unscaledDeltaTime;
    // A back end answering 0 leaves `length_` in charge; a negative one counts as 0.
    const double length = decodedLength_ > 0 ? decodedLength_ : std::max(0.0f, length_);
    if (time_ >= length)
    {
        // A looping video without a positive length ends too, since fmod by 0 would make the time
        // NaN.
        if (!loop_ || !(length > 0))
        {
            time_ = length;
            // Set before the event, so a listener that calls Play() restarts the video and the
            // return keeps that state.
            state_ = VideoState::Ended;
            Finished.Invoke();
            return;
        }
        // Keeps the overshoot, even over several rounds: 5.5 s into a 2 s video becomes 1.5.
        time_ = std::fmod(time_, length);
    }
    Show();
}

void VideoPlayer::Show()
{
    if (VideoBackend* backend = VideoBackend::Installed())
        decodedLength_ = backend->ShowFrame(*this, time_);
}

} // namespace Engine
