#pragma once
// What `corvale play` shows and writes besides its log: a window (SDL2), recorded frames and
// screenshots drawn by the GL renderer (headless through EGL when there is no window) with the
// immediate-mode GUI over them (backends/gui), and the mixed sound (backends/sound), written to a WAV
// file or played in the window. Each output needs its back end in the build (the CORVALE_WITH_*
// options); asking for one the build lacks is an error. Without any, nothing is drawn and the run is
// exactly the headless one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AnalyticsTransport;
class Project;
class World;
} // namespace Engine

namespace Corvale::Tools
{
class StoryViewer;

struct OutputOptions
{
    /// Opens a window: the story plays in real time, the mouse and keys are the user (backends/sdl).
    bool Window = false;
    /// The window's mouse and keys turn the head and press the trigger; off while a simulated user
    /// (a gaze script, the autopilot) plays, whom the window then only shows.
    bool WindowIsTheUser = true;
    /// Writes frames as PNG files "frame-000001.png" and on into this folder, when set.
    std::filesystem::path RecordFolder;
    /// Frames per second of real time to record; 0 records every frame.
    double RecordFramesPerSecond = 0;
    /// The screen's size in pixels while drawing (also the eye texture's and the window's).
    int Width = 640;
    int Height = 360;
    struct Screenshot
    {
        std::int64_t frame = 0;
        std::filesystem::path file;
    };
    /// Frames (counted from 1) written to PNG files.
    std::vector<Screenshot> Screenshots;

    /// Writes the mix as a 16-bit stereo WAV file, when set.
    std::filesystem::path AudioOut;

    /// Something to draw with the renderer; screenshots count only when the build has one (without,
    /// PlayCapture writes the render stand-in's picture).
    bool Draws() const noexcept;
    bool Sounds() const noexcept { return Window || !AudioOut.empty(); }
};

/// Parses "WxH" (each 1 to 16384); false when it is not that.
bool ParseSize(const std::string& text, int& width, int& height);
/// Parses "FRAME:FILE" (a frame of at least 1); false when it is not that.
bool ParseScreenshot(const std::string& text, OutputOptions::Screenshot& screenshot);

class PlayOutputs
{
public:
    /// The outputs open (none, when none was asked for), or null after logging why one cannot be
    /// (not in this build, no display, no GL driver, a folder that cannot be made). When it draws, it
    /// sets the world's screen and eye texture sizes to the drawing size. Analytics hits go over HTTP
    /// when project.json configures "analytics" (a bad configuration is logged and left out).
    static std::unique_ptr<PlayOutputs> Open(const OutputOptions& options, const Engine::Project& project,
                                             Engine::World& world);
    ~PlayOutputs();
    PlayOutputs(const PlayOutputs&) = delete;
    PlayOutputs& operator=(const PlayOutputs&) = delete;

    /// Before each frame: takes the window's input into the world's headset and GUI (F9 toggles the
    /// pool debug window, F10 the `viewer` when there is one; while either shows, the mouse points in
    /// the GUI), and gives the real seconds the frame lasts (`fixedSeconds` unless a window plays in
    /// real time).
    double BeforeFrame(Engine::World& world, double fixedSeconds, StoryViewer* viewer = nullptr);
    /// After frame `frame` (from 1) ran: shows and writes it, and mixes the sound up to the end of
    /// the next frame; false after logging a file it cannot write.
    bool AfterFrame(Engine::World& world, std::int64_t frame);
    /// Screenshots are the renderer's frames, written here.
    bool DrawsScreenshots() const noexcept { return drawing_ != nullptr; }
    /// The user closed the window.
    bool Closed() const noexcept { return closed_; }

private:
    PlayOutputs() = default;

    struct Drawing;
    struct Hearing;
    bool OpenDrawing(const OutputOptions& options, const std::filesystem::path& project, const std::string& projectName,
                     Engine::World& world);
    bool OpenHearing(const OutputOptions& options, const std::filesystem::path& project);
    void OpenAnalytics(const Engine::Project& project);

    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<Hearing> hearing_;
    std::unique_ptr<Engine::AnalyticsTransport> analytics_;
    double frameSeconds_ = 0;
    bool closed_ = false;
};

} // namespace Corvale::Tools
