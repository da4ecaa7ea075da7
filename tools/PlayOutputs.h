#pragma once
// What `corvale play` shows and writes besides its log: recorded frames and screenshots drawn by the GL
// renderer without a display. Each output needs its back end in the build (CORVALE_WITH_* options);
// asking for one the build lacks is an error. Without any, nothing is drawn and the run is headless.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class World;
}

namespace Corvale::Tools
{

struct OutputOptions
{
    /// Writes frames as PNG files "frame-000001.png" and on into this folder, when set.
    std::filesystem::path RecordFolder;
    /// Frames per second of real time to record; 0 records every frame.
    double RecordFramesPerSecond = 0;
    /// The screen's size in pixels while drawing (also the eye texture's).
    int Width = 640;
    int Height = 360;
    struct Screenshot
    {
        std::int64_t frame = 0;
        std::filesystem::path file;
    };
    /// Frames (counted from 1) written to PNG files.
    std::vector<Screenshot> Screenshots;

    bool Draws() const noexcept { return !RecordFolder.empty() || !Screenshots.empty(); }
};

/// Parses "WxH" (each 1 to 16384); false when it is not that.
bool ParseSize(const std::string& text, int& width, int& height);
/// Parses "FRAME:FILE" (a frame of at least 1); false when it is not that.
bool ParseScreenshot(const std::string& text, OutputOptions::Screenshot& screenshot);

class PlayOutputs
{
public:
    /// The outputs open, or null after logging why one cannot be (no renderer in the build, no GL
    /// driver, a folder that cannot be made). Sets the world's screen and eye sizes when it draws.
    static std::unique_ptr<PlayOutputs> Open(const OutputOptions& options, const std::filesystem::path& project,
                                             Engine::World& world);
    virtual ~PlayOutputs() = default;

    /// Before each frame runs.
    virtual void BeforeFrame() = 0;
    /// After frame `frame` (from 1) ran at `realTime` seconds; false after logging a file it cannot write.
    virtual bool AfterFrame(std::int64_t frame, double realTime) = 0;
};

} // namespace Corvale::Tools
