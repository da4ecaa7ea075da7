#pragma once
// VideoPlayer: plays a video file into a texture (a logo on a raw image). It keeps the playback state
// callers observe; the pictures come from the installed VideoBackend (the FFmpeg decoder under
// src/backends/video), which the program installs when it draws. Without one, which is how the run
// time plays headless, the player is the movie stand-in: it plays for its `length` and shows nothing.
// Either way callers (the splash and logo components) see the same states and the Finished event.
//
//   Play()   starts from the beginning (restarting a playing video);
//   Stop()   ends playback and goes back to the beginning.
//
// Playback advances in the player's per-frame step by real time (unscaled), so a time scale of 0
// does not hold a video. A video that does not loop ends (State() Ended, then Finished is raised, in
// the step of the frame that reaches the end) once its length has played; a looping one wraps. The length is the
// decoded video's when a back end knows it, else `length`. Persisted: "file" (project-relative path), "length"
// (seconds), "loop", "targetTexture".

#include "platform/core/Enum.h"
#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <string>

namespace Engine
{

class Texture2D;
class VideoPlayer;

enum class VideoState : std::int32_t
{
    Stopped = 0,
    Playing = 1,
    Ended = 2,
};
TARN_ENUM(VideoState, "HostkitEngine.VideoState", Stopped, Playing, Ended)

/// What decodes videos into textures. One per process; the caller keeps it alive while installed.
class VideoBackend
{
public:
    VideoBackend() = default;
    VideoBackend(const VideoBackend&) = delete;
    VideoBackend& operator=(const VideoBackend&) = delete;
    virtual ~VideoBackend() = default;

    static VideoBackend* Installed() noexcept;
    /// Installs `backend` (null uninstalls).
    static void Install(VideoBackend* backend) noexcept;

    /// Puts the picture at `seconds` into the player's target texture; gives the video's length in
    /// seconds, or 0 when it is not known (a file that cannot be played).
    virtual double ShowFrame(const VideoPlayer& player, double seconds) = 0;
};

class VideoPlayer : public Component
{
    TARN_OBJECT(VideoPlayer, Component, "HostkitEngine.VideoPlayer")

public:
    const std::string& FilePath() const noexcept { return file_; }
    void SetFilePath(std::string path) { file_ = std::move(path); }
    /// Seconds the stand-in plays (and a back end that cannot read the file).
    float Length() const noexcept { return length_; }
    void SetLength(float seconds) noexcept { length_ = seconds; }
    bool Loop() const noexcept { return loop_; }
    void SetLoop(bool loop) noexcept { loop_ = loop; }
    /// The texture the pictures go to; null when unset or destroyed.
    Texture2D* TargetTexture() const noexcept;
    void SetTargetTexture(Texture2D* texture);

    void Play();
    void Stop();
    VideoState State() const noexcept { return state_; }
    /// Seconds into the video.
    double Time() const noexcept { return time_; }

    /// Raised when a video that does not loop reaches its end.
    Event<> Finished;

protected:
    void OnUpdate() override;

private:
    // Shows the picture at the current time and takes the back end's length.
    void Show();

    std::string file_;
    float length_ = 0;
    bool loop_ = false;
    Ref<Texture2D> target_;
    VideoState state_ = VideoState::Stopped;
    double time_ = 0;
    double decodedLength_ = 0;
};

} // namespace Engine
