/*
 * Parses the output options and drives the window, pictures, sound and analytics of a run. Open
 * builds the parts that were asked for and gives nothing when drawing or sound fails. After that,
 * BeforeFrame and AfterFrame bracket each frame: the first picks the step's length and feeds the
 * window's input to the headset, the second mixes sound, writes pictures and shows the frame. They
 * share frameSeconds_, so BeforeFrame must run first, or the sound is mixed to the wrong end. Back
 * ends missing from the build are compiled out, leaving either an error or a silent no-op.
 */
#include "PlayOutputs.h"

#include "HeadTurner.h"
#include "StoryViewer.h"

#include "input/CorvaleInputModule.h"
#include "platform/assets/Project.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/services/Analytics.h"
#include "platform/world/World.h"
#include "pooling/PoolDebugWindow.h"

#if CORVALE_WITH_GL
#include "backends/gl/GlRenderer.h"
#include "backends/gl/HeadlessContext.h"
#endif
#if CORVALE_WITH_GUI
#include "backends/gui/GuiHost.h"
#endif
#if CORVALE_WITH_SDL
#include "backends/sdl/AudioDevice.h"
#include "backends/sdl/Window.h"
#endif
#if CORVALE_WITH_SOUND
#include "backends/sound/Mixer.h"
#endif
#if CORVALE_WITH_VIDEO
#include "backends/video/FfmpegVideo.h"
#endif
#if CORVALE_WITH_HTTP
#include "backends/http/HttpAnalytics.h"
#include "platform/serialization/StoredSettings.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Corvale::Tools
{

namespace
{
// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12a" fails on the end test. Empty text, a leading space or plus sign, and values beyond 64 bits
// fail too.
bool ParseNumber(std::string_view text, std::int64_t& value)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() && !text.empty();
}
} // namespace

bool ParseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    std::int64_t w = 0, h = 0;
    // "640x360" splits at the first x into 640 and 360. "640x" fails on its empty half and
    // "640x360x2" on the rest "360x2". The results go to locals first, so the caller's width and
    // height stay as they were on failure.
    if (x == std::string::npos || !ParseNumber(std::string_view(text).substr(0, x), w) ||
        !ParseNumber(std::string_view(text).substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseScreenshot(const std::string& text, OutputOptions::Screenshot& screenshot)
{
    const auto colon = text.find(':');
    // Only the first colon splits, so the file name may hold more of them: "12:a:b.png" is frame
    // 12 and file "a:b.png". The frame is parsed straight into the result, so it may have changed
    // even when this returns false.
    if (colon == std::string::npos || colon + 1 == text.size() ||
        !ParseNumber(std::string_view(text).substr(0, colon), screenshot.frame) || screenshot.frame < 1)
        return false;
    screenshot.file = text.substr(colon + 1);
    return true;
}

bool OutputOptions::Draws() const noexcept
{
#if CORVALE_WITH_GL
    constexpr bool drawnScreenshots = true;
#else
    constexpr bool drawnScreenshots = false;
#endif
    // A window or a record folder counts even in a build without GL, so that OpenDrawing is
    // reached and logs the error. Screenshots alone do not, and such a run goes on.
    return Window || !RecordFolder.empty() || (drawnScreenshots && !Screenshots.empty());
}

#if CORVALE_WITH_GL
// The renderer, the context it draws with (a window's, or a headless one) and the files it writes.
struct PlayOutputs::Drawing
{
    OutputOptions options;
    std::string projectName;
#if CORVALE_WITH_SDL
    // Members are destroyed in reverse order, so the window or context must stay declared before
    // the renderer, and the renderer before the GUI that refers to it. Otherwise GL objects would
    // be released after their context is gone.
    std::unique_ptr<Engine::Sdl::Window> window;
    float yaw = 0, pitch = 0;
    double lastFrameAt = 0, titleSince = 0;
    int titleFrames = 0;
#endif
    std::unique_ptr<Engine::Gl::HeadlessContext> context;
    std::unique_ptr<Engine::Gl::GlRenderer> renderer;
#if CORVALE_WITH_GUI
    // The GUI drawn over every frame, shown and written with it.
    std::unique_ptr<Engine::GuiBackend::GuiHost> gui;
#endif
#if CORVALE_WITH_VIDEO
    // Videos show only where something is drawn; headless runs keep the stand-in.
    std::unique_ptr<Engine::Video::FfmpegVideo> video;
#endif
    std::int64_t recorded = 0;
    double nextRecordTime = 0;

    // Reads back what the renderer last drew and logs a failure itself, so callers only pass the
    // false on.
    bool Write(const std::filesystem::path& file)
    {
        std::string error;
        if (Engine::Gl::WritePngFile(file, renderer->ReadScreen(), error))
            return true;
        Engine::Log::Error(error);
        return false;
    }

    // Screenshots are matched by frame number and ignore the recording rate; one frame may match
    // several entries and is then written to each file.
    bool Record(std::int64_t frame, double realTime)
    {
        for (const auto& screenshot : options.Screenshots)
        {
            if (screenshot.frame != frame)
                continue;
            if (!Write(screenshot.file))
                return false;
            Engine::Log::Info(
                Engine::Format("corvale: screenshot of frame {0} written to {1}", frame, screenshot.file.string()));
        }
        if (options.RecordFolder.empty())
            return true;
        // A small allowance keeps frames whose time lands on a recording time up to rounding.
        if (options.RecordFramesPerSecond > 0)
        {
            if (realTime + 1e-9 < nextRecordTime)
                return true;
            // Skips every recording time this frame has passed, so a slow frame gives one picture,
            // not several copies. At 10 per second, a frame at 0.25 s is written and moves the
            // next time from 0 past 0.1 and 0.2 to 0.3.
            while (nextRecordTime <= realTime + 1e-9)
                nextRecordTime += 1.0 / options.RecordFramesPerSecond;
        }
        char name[32];
        // Files are numbered by pictures written, not by frame, so the sequence has no gaps when
        // frames are skipped. The buffer fits the longest case: 6 characters, 19 digits, 4 for the
        // extension and the terminator make 30.
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(++recorded));
        return Write(options.RecordFolder / name);
    }
};
#else
struct PlayOutputs::Drawing
{
};
#endif

#if CORVALE_WITH_SOUND
// The mixer and where its sound goes: a WAV file, the window's sound device, or both.
struct PlayOutputs::Hearing
{
    explicit Hearing(const std::filesystem::path& project) : mixer(project) {}

    Engine::Sound::Mixer mixer;
    std::unique_ptr<Engine::Sound::WavWriter> file;
#if CORVALE_WITH_SDL
    std::unique_ptr<Engine::Sdl::AudioDevice> device;
#endif
    // The sample position up to which sound has been rendered; the next block starts here.
    std::int64_t mixed = 0;
    std::vector<float> block;
};
#else
struct PlayOutputs::Hearing
{
};
#endif

// Defined here because the header only declares Drawing and Hearing, and unique_ptr needs the
// complete types to delete them.
PlayOutputs::~PlayOutputs() = default;

// Analytics come last, once nothing can fail the opening any more. An early null return destroys
// whatever was already opened.
std::unique_ptr<PlayOutputs> PlayOutputs::Open(const OutputOptions& options, const Engine::Project& project,
                                               Engine::World& world)
{
    auto outputs = std::unique_ptr<PlayOutputs>(new PlayOutputs());
    if (options.Draws() && !outputs->OpenDrawing(options, project.Root(), project.Name(), world))
        return nullptr;
    if (options.Sounds() && !outputs->OpenHearing(options, project.Root()))
        return nullptr;
    outputs->OpenAnalytics(project);
    return outputs;
}

// Nothing here stops the run: without the setting, or with a bad one, analytics_ stays null.
void PlayOutputs::OpenAnalytics(const Engine::Project& project)
{
    const auto analytics = project.Settings().find("analytics");
    if (analytics == project.Settings().end())
        return;
#if CORVALE_WITH_HTTP
    std::string error;
    auto settings = Engine::Http::AnalyticsSettings::FromProject(*analytics, error);
    if (!settings)
    {
        Engine::Log::Error((project.Root() / "project.json").string() + ": " + error + "; no hits are sent");
        return;
    }
    // Beside the stored settings: the queue belongs to the user, like they do.
    settings->queueFile = Engine::StoredSettings::DefaultFile().replace_filename("analytics-queue.jsonl");
    analytics_ = std::make_unique<Engine::Http::HttpAnalytics>(std::move(*settings));
#else
    Engine::Log::Warning(
        (project.Root() / "project.json").string() +
        ": \"analytics\" is set, but this build sends no hits (configured with CORVALE_WITH_HTTP=OFF)");
#endif
}

bool PlayOutputs::OpenDrawing(const OutputOptions& options, const std::filesystem::path& project,
                              const std::string& projectName, Engine::World& world)
{
#if CORVALE_WITH_GL
    // Built in a local and moved to drawing_ only at the end, so after a failure drawing_ is still
    // null and DrawsScreenshots stays false.
    auto drawing = std::make_unique<Drawing>();
    drawing->options = options;
    drawing->projectName = projectName;
    if (!options.RecordFolder.empty())
    {
        std::error_code failure;
        // A folder that already exists is not an error here.
        std::filesystem::create_directories(options.RecordFolder, failure);
        if (failure)
        {
            Engine::Log::Error("--record: cannot make the folder " + options.RecordFolder.string() + " (" +
                               failure.message() + ")");
            return false;
        }
    }
    std::string error;
    if (options.Window)
    {
#if CORVALE_WITH_SDL
        drawing->window = Engine::Sdl::Window::Open("Corvale: " + projectName, options.Width, options.Height, error);
        if (!drawing->window)
        {
            Engine::Log::Error("--window: cannot open a window: " + error);
            return false;
        }
        // Both clocks start at the window's own time, so the first step is measured from the
        // opening and not from zero.
        drawing->lastFrameAt = drawing->titleSince = drawing->window->Seconds();
#else
        Engine::Log::Error("--window: this build of corvale has no window (configured with CORVALE_WITH_SDL=OFF)");
        return false;
#endif
    }
    else
    {
        drawing->context = Engine::Gl::HeadlessContext::Create(error);
        if (!drawing->context)
        {
            Engine::Log::Error("cannot draw frames: " + error);
            return false;
        }
    }
    // In stereo each eye has half the screen.
    world.GetHeadset().SetScreenSize(options.Width, options.Height);
    // A 640x360 screen gives each eye 320x360. The lower bound matters for a width of 1, which
    // would halve to 0.
    world.GetHeadset().SetEyeTextureSize(std::max(1, options.Width / 2), options.Height);
    // The renderer needs a GL context, so this must come after the window or the headless context
    // is made. A runtime_error from its constructor becomes a logged failure; other exceptions
    // pass through.
    try
    {
        drawing->renderer =
            std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{project}, options.Width, options.Height);
    }
    catch (const std::runtime_error& failure)
    {
        Engine::Log::Error(std::string("cannot draw frames: ") + failure.what());
        return false;
    }
#if CORVALE_WITH_GUI
    drawing->gui = std::make_unique<Engine::GuiBackend::GuiHost>(world, *drawing->renderer);
#endif
#if CORVALE_WITH_VIDEO
    drawing->video = std::make_unique<Engine::Video::FfmpegVideo>(project);
#endif
    drawing_ = std::move(drawing);
    return true;
#else
    (void)options;
    (void)project;
    (void)projectName;
    (void)world;
    Engine::Log::Error("this build of corvale draws nothing (configured with CORVALE_WITH_GL=OFF)");
    return false;
#endif
}

bool PlayOutputs::OpenHearing(const OutputOptions& options, const std::filesystem::path& project)
{
#if CORVALE_WITH_SOUND
    auto hearing = std::make_unique<Hearing>(project);
    std::string error;
    if (!options.AudioOut.empty())
    {
        // The file and the device both open at the mixer's rate, so one rendered block serves both
        // without resampling.
        hearing->file = Engine::Sound::WavWriter::Create(options.AudioOut, hearing->mixer.Rate(), error);
        if (!hearing->file)
        {
            Engine::Log::Error("--audio-out: " + error);
            return false;
        }
    }
#if CORVALE_WITH_SDL
    if (options.Window)
    {
        hearing->device = Engine::Sdl::AudioDevice::Open(hearing->mixer.Rate(), error);
        if (!hearing->device)
        {
            Engine::Log::Error("--window: cannot play sound: " + error);
            return false;
        }
    }
#endif
    hearing_ = std::move(hearing);
    return true;
#else
    (void)project;
    // A window also counts as wanting sound, but in a build without it the window simply stays
    // silent; only an explicit file request fails.
    if (options.AudioOut.empty())
        return true;
    Engine::Log::Error("--audio-out: this build of corvale makes no sound (configured with CORVALE_WITH_SOUND=OFF)");
    return false;
#endif
}

double PlayOutputs::BeforeFrame(Engine::World& world, double fixedSeconds, StoryViewer* viewer)
{
    // Kept for AfterFrame, which needs the frame's length to know how far to mix. A window
    // overwrites it below with real time.
    frameSeconds_ = fixedSeconds;
#if CORVALE_WITH_GL
    if (!drawing_)
        return fixedSeconds;
    drawing_->renderer->BeginFrame();
#if CORVALE_WITH_SDL
    if (Drawing& d = *drawing_; d.window)
    {
        const double now = d.window->Seconds();
        // Real time, but never a step so long that the story jumps (a window dragged, a debugger).
        frameSeconds_ = std::clamp(now - d.lastFrameAt, 0.001, 0.1);
        d.lastFrameAt = now;
        Engine::GuiSystem* gui = nullptr;
#if CORVALE_WITH_GUI
        gui = &d.gui->Gui();
#endif
        const Engine::Sdl::WindowInput input = d.window->Poll(frameSeconds_, gui);
        // Once set it stays set, whatever later polls report.
        closed_ = closed_ || input.quit;
        if (input.togglePoolWindow)
            Tarn::Pooling::PoolDebugWindow::Toggle();
        if (input.toggleViewer && viewer != nullptr)
            viewer->Toggle();
        // While the pool window or the viewer shows, the mouse is their pointer.
        d.window->SetGuiPointer(gui != nullptr && (Tarn::Pooling::PoolDebugWindow::IsVisible() ||
                                                   (viewer != nullptr && viewer->IsVisible())));
        // When a simulated user plays, the window's head turns and trigger are ignored from here
        // on, while closing it and the toggle keys above still work.
        if (!d.options.WindowIsTheUser)
            return frameSeconds_;
        // Yaw wraps, so 350 plus 20 becomes 10 and the angle cannot grow without limit. Pitch
        // stops just short of straight up or down, so the view cannot tip over backwards.
        d.yaw = std::fmod(d.yaw + input.yawDegrees, 360.0f);
        d.pitch = std::clamp(d.pitch + input.pitchDegrees, -89.0f, 89.0f);
        Engine::Headset& headset = world.GetHeadset();
        headset.SetHeadLocalRotation(HeadTurner::FromYawPitch(d.yaw, d.pitch));
        const auto* module = Tarn::Corvale::Input::AppInputModule();
        if (module != nullptr && !module->TriggerButton().empty())
        {
            // Two separate tests with the press first, so a click that begins and ends within one
            // poll passes on both, in that order.
            if (input.triggerPressed)
                headset.PressButton(module->TriggerButton());
            if (input.triggerReleased)
                headset.ReleaseButton(module->TriggerButton());
        }
    }
#endif
#endif
    (void)world;
    (void)viewer;
    return frameSeconds_;
}

bool PlayOutputs::AfterFrame(Engine::World& world, std::int64_t frame)
{
#if CORVALE_WITH_SOUND
    if (Hearing* h = hearing_.get())
    {
        // The sources' state now holds until the next frame: mix up to its end.
        const auto until = std::llround((world.Clock().audioTime + frameSeconds_) * h->mixer.Rate());
        // When audio time stands still, or a shorter step puts the end before what is already
        // mixed, nothing is rendered, and no sample is written twice.
        if (until > h->mixed)
        {
            h->mixer.Render(world, h->mixed, static_cast<int>(until - h->mixed), h->block);
            h->mixed = until;
            if (h->file && !h->file->Write(h->block))
            {
                Engine::Log::Error("--audio-out: the disk refused the sound");
                return false;
            }
#if CORVALE_WITH_SDL
            if (h->device)
                h->device->Queue(h->block);
#endif
        }
    }
#endif
#if CORVALE_WITH_GL
    if (Drawing* d = drawing_.get())
    {
        // Pictures are read back before the window shows the frame; a failed write returns at
        // once, without showing it.
        if (!d->Record(frame, world.Clock().unscaledTime))
            return false;
#if CORVALE_WITH_SDL
        if (d->window)
        {
            d->window->Show(d->renderer->ScreenFramebuffer(), d->renderer->ScreenWidth(), d->renderer->ScreenHeight());
            ++d->titleFrames;
            // Averages over at least a second: 90 frames in 1.5 s show as 60 fps. Then the count
            // starts again.
            if (const double now = d->window->Seconds(); now - d->titleSince >= 1)
            {
                d->window->SetTitle(
                    Engine::Format("Corvale: {0} ({1:0} fps)", d->projectName, d->titleFrames / (now - d->titleSince)));
                d->titleSince = now;
                d->titleFrames = 0;
            }
        }
#endif
    }
#endif
    (void)world;
    (void)frame;
    return true;
}

} // namespace Corvale::Tools
