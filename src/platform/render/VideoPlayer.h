#pragma once
// VideoPlayer: plays a movie onto a texture. Until a decoder lands it shows no picture: it plays for
// its authored duration (persisted "duration", in seconds of real time; "clip" names the file) and
// then reports the end state and raises Finished, in the per-frame step of the frame that reaches
// the end.

#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <string>

namespace Engine
{

class VideoPlayer : public Component
{
    TARN_OBJECT(VideoPlayer, Component, "HostkitEngine.VideoPlayer")

public:
    enum class PlayState : std::int32_t
    {
        Stopped = 0,
        Playing = 1,
        Ended = 2,
    };

    /// From the start; a player already playing carries on.
    void Play();
    void Stop();
    PlayState State() const noexcept { return state_; }
    /// Seconds played.
    double Time() const noexcept { return time_; }
    double Duration() const noexcept { return duration_; }
    void SetDuration(double seconds) noexcept { duration_ = seconds; }
    const std::string& Clip() const noexcept { return clip_; }

    Event<> Finished;

protected:
    void OnUpdate() override;

private:
    std::string clip_;
    double duration_ = 0;
    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
};

} // namespace Engine
