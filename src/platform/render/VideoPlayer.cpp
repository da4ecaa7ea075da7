#include "platform/render/VideoPlayer.h"

#include "platform/world/Reflect.h"
#include "platform/world/World.h"

namespace Engine
{

TARN_DEFINE_TYPE(VideoPlayer)
{
    type.Field("clip", &VideoPlayer::clip_).Field("duration", &VideoPlayer::duration_);
}

void VideoPlayer::Play()
{
    if (state_ == PlayState::Playing)
        return;
    time_ = 0;
    state_ = PlayState::Playing;
}

void VideoPlayer::Stop()
{
    time_ = 0;
    state_ = PlayState::Stopped;
}

void VideoPlayer::OnUpdate()
{
    if (state_ != PlayState::Playing)
        return;
    time_ += World::Current().Clock().unscaledDeltaTime;
    if (time_ < duration_)
        return;
    state_ = PlayState::Ended;
    Finished.Invoke();
}

} // namespace Engine
