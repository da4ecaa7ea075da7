/*
 * Plays video files through FFmpeg, with one Stream for each player, kept by instance ID.
 * ShowFrame drops the streams of destroyed players, opens the file on a player's first call, and
 * then has the Stream bring the target texture to the requested time. A Stream always decodes
 * forward and holds one frame ahead; that frame's timestamp tells whether the picture already
 * shown is still the right one. A null entry in the map marks a player whose file failed.
 */
#include "backends/video/FfmpegVideo.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

// The FFmpeg headers are plain C; without this block the linker would look for C++ mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace Engine::Video
{

namespace
{
constexpr int MaxPictureSide = 16384;
// Counted at 4 bytes a pixel: 8192 x 8192 is exactly this much and passes, while 16384 x 16384 is
// within the side limit but four times too large.
constexpr std::size_t MaxPictureBytes = std::size_t{256} << 20;
} // namespace

// One open file: its demuxer, decoder and scaler, and the frame decoded ahead of the one shown.
class FfmpegVideo::Stream
{
public:
    Stream(const Ref<VideoPlayer>& owner) : owner_(owner) {}
    ~Stream()
    {
        // Each of these calls accepts a null pointer, so a Stream whose Open stopped halfway is
        // released the same way.
        sws_freeContext(scaler_);
        av_frame_free(&ahead_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    /// Opens the file; empty, or what is wrong.
    std::string Open(const std::filesystem::path& file)
    {
        if (avformat_open_input(&format_, file.string().c_str(), nullptr, nullptr) < 0)
            return std::filesystem::exists(file) ? "cannot read the file as a video"
                                                 : "cannot read the file (no such file)";
        if (avformat_find_stream_info(format_, nullptr) < 0)
            return "cannot read the file as a video";
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || codec == nullptr)
            return "the file has no video stream this build can decode";
        const AVCodecParameters* parameters = format_->streams[stream_]->codecpar;
        // The sides are checked before the product, so a negative size is never cast to an
        // unsigned one. All of it comes before the decoder is created.
        if (parameters->width < 1 || parameters->height < 1 || parameters->width > MaxPictureSide ||
            parameters->height > MaxPictureSide ||
            static_cast<std::size_t>(parameters->width) * static_cast<std::size_t>(parameters->height) * 4 >
                MaxPictureBytes)
            return "the picture is " + std::to_string(parameters->width) + " x " + std::to_string(parameters->height) +
                   " pixels: at most 16384 a side and 256 MB are played";
        decoder_ = avcodec_alloc_context3(codec);
        if (decoder_ == nullptr || avcodec_parameters_to_context(decoder_, parameters) < 0 ||
            avcodec_open2(decoder_, codec, nullptr) < 0)
            return "cannot open the video decoder";
        packet_ = av_packet_alloc();
        ahead_ = av_frame_alloc();
        const AVStream* stream = format_->streams[stream_];
        // The stream's duration counts in its own time base (450000 at 1/90000 is 5 seconds), the
        // container's in AV_TIME_BASE units. If neither is known, the length stays 0.
        if (stream->duration > 0)
            length_ = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
        else if (format_->duration > 0)
            length_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
        return {};
    }

    double Length() const noexcept { return length_; }
    const Ref<VideoPlayer>& Owner() const noexcept { return owner_; }

    /// Shows in `target` the last frame at or before `seconds`.
    void Show(double seconds, Texture2D& target)
    {
        // Frames are only decoded forward, so an earlier time means starting over.
        if (seconds < shownTime_)
            Rewind();
        // With frames at 0, 0.04 and 0.08, a first Show(0.05) converts 0 and then 0.04, decodes
        // 0.08 and keeps it ahead. A following Show(0.06) returns at once, since 0.08 is still too
        // late.
        for (;;)
        {
            // At the end of the file the target keeps the last picture.
            if (!haveAhead_ && !DecodeAhead())
                return;
            if (AheadTime() > seconds && shownTime_ >= 0)
                return;
            // The first picture shows from the start even when its timestamp is a little later.
            Convert(target);
            // Raised to at least 0 because a negative shownTime_ means that no picture has been
            // shown.
            shownTime_ = std::max(AheadTime(), 0.0);
            haveAhead_ = false;
            // Only a first picture can be late here; any other late frame has already returned
            // above.
            if (AheadTime() > seconds)
                return;
        }
    }

private:
    double AheadTime() const
    {
        // A frame without a timestamp counts as time 0, so it is not held back for a later call.
        const std::int64_t stamp = ahead_->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : ahead_->best_effort_timestamp;
        return static_cast<double>(stamp) * av_q2d(format_->streams[stream_]->time_base);
    }

    bool DecodeAhead()
    {
        for (;;)
        {
            // Asks for a frame before reading more, because one packet can yield several frames or
            // none. EAGAIN means the decoder needs more input.
            const int received = avcodec_receive_frame(decoder_, ahead_);
            if (received == 0)
                return haveAhead_ = true;
            if (received == AVERROR_EOF)
                return false;
            if (received != AVERROR(EAGAIN))
                return false;
            if (av_read_frame(format_, packet_) < 0)
            {
                // A null packet puts the decoder into draining: it hands out the frames it still
                // holds, then reports AVERROR_EOF.
                avcodec_send_packet(decoder_, nullptr);
                continue;
            }
            // Packets of other streams, such as audio, are skipped, but each packet read must
            // still be unreferenced.
            if (packet_->stream_index == stream_)
                avcodec_send_packet(decoder_, packet_);
            av_packet_unref(packet_);
        }
    }

    void Rewind()
    {
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        // Drops frames buffered from the old position and lets a drained decoder take packets
        // again.
        avcodec_flush_buffers(decoder_);
        haveAhead_ = false;
        // Makes Show put up the first picture again, even one that is slightly late.
        shownTime_ = -1;
    }

    void Convert(Texture2D& target)
    {
        const int width = ahead_->width, height = ahead_->height;
        // The frame's own size is checked again, because it can differ from the one the file's
        // header announced. Returning here leaves the target as it was.
        if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
            return;
        // Reuses the scaler while size and pixel format stay the same and replaces it when they
        // change. Source and target sizes are equal, so only the pixel format is converted.
        scaler_ = sws_getCachedContext(scaler_, width, height, static_cast<AVPixelFormat>(ahead_->format), width,
                                       height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler_ == nullptr)
            return;
        // The scaler writes rows top to bottom; the texture keeps them from the bottom up.
        static_assert(sizeof(Color32) == 4);
        std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(scaler_, ahead_->data, ahead_->linesize, 0, height, planes, strides);
        // Swaps row y with row height - 1 - y: of 5 rows, 0 and 4 then 1 and 3 trade places, and
        // row 2 stays.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
        target.Resize(width, height);
        target.SetPixels32(std::move(pixels));
        target.Apply();
    }

    Ref<VideoPlayer> owner_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* ahead_ = nullptr;
    int stream_ = -1;
    // True while ahead_ holds a decoded frame that has not been shown.
    bool haveAhead_ = false;
    double shownTime_ = -1;
    double length_ = 0;
};

FfmpegVideo::FfmpegVideo(std::filesystem::path projectRoot) : projectRoot_(std::move(projectRoot))
{
    VideoBackend::Install(this);
}

FfmpegVideo::~FfmpegVideo()
{
    // Uninstalls only itself, so a back end installed later stays in place.
    if (VideoBackend::Installed() == this)
        VideoBackend::Install(nullptr);
}

double FfmpegVideo::ShowFrame(const VideoPlayer& player, double seconds)
{
    // What belongs to a destroyed player goes with it.
    std::erase_if(streams_, [](const auto& entry) { return entry.second && !entry.second->Owner(); });
    // The new entry starts out null and stays so if opening fails, so the file is not tried again
    // and its error is logged once.
    auto [entry, added] = streams_.try_emplace(player.InstanceID());
    if (added)
    {
        const std::filesystem::path path(player.FilePath());
        auto stream = std::make_unique<Stream>(Ref<VideoPlayer>(const_cast<VideoPlayer*>(&player)));
        std::string error;
        if (path.empty())
            error = "the video player names no file";
        else if (path.is_absolute() ||
                 std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; }))
            error = "the video path must name a file inside the project";
        else
            error = stream->Open(projectRoot_ / path);
        if (error.empty())
            entry->second = std::move(stream);
        else
        {
            Log::Error((path.empty() ? player.Name() : player.FilePath()) + ": " + error + "; the video shows magenta",
                       &player);
            if (Texture2D* target = player.TargetTexture())
            {
                target->Resize(1, 1);
                target->SetPixels32({Color32(255, 0, 255, 255)});
                target->Apply();
            }
        }
    }
    Stream* stream = entry->second.get();
    // Zero stands for an unknown length, the same as for a file that states none.
    if (stream == nullptr)
        return 0;
    // Without a target nothing is decoded, but the length is still returned.
    if (Texture2D* target = player.TargetTexture())
        stream->Show(seconds, *target);
    return stream->Length();
}

} // namespace Engine::Video
