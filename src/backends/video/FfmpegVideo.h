#pragma once
// FfmpegVideo: the video back end (platform/render/VideoPlayer.h) over FFmpeg's libavformat,
// libavcodec and libswscale. Each player's file is opened on its first picture and decoded forward
// frame by frame; the picture shown at a time is the last frame whose timestamp is not after it, put
// into the player's target texture as RGBA pixels. Going back in time (a loop) seeks to the start.
//
// Bad input: a missing or undecodable file, one without a video stream, a picture over 16384 pixels
// a side or 256 MB, or a path that leaves the project gets one error naming the file; the target
// shows a magenta pixel and the player plays for its authored length.

#include "platform/core/Object.h"
#include "platform/render/VideoPlayer.h"

#include <filesystem>
#include <memory>
#include <unordered_map>

namespace Engine::Video
{

class FfmpegVideo final : public VideoBackend
{
public:
    /// Installs itself; files are read relative to `projectRoot`.
    explicit FfmpegVideo(std::filesystem::path projectRoot);
    ~FfmpegVideo() override;

    double ShowFrame(const VideoPlayer& player, double seconds) override;

private:
    class Stream;

    std::filesystem::path projectRoot_;
    std::unordered_map<InstanceId, std::unique_ptr<Stream>> streams_;
};

} // namespace Engine::Video
