#include "PlayOutputs.h"

#include "platform/core/Log.h"
#include "platform/world/World.h"

#if CORVALE_WITH_GL
#include "backends/gl/GlRenderer.h"
#include "backends/gl/HeadlessContext.h"
#endif

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Corvale::Tools
{

namespace
{
bool ParseNumber(std::string_view text, std::int64_t& value)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() && !text.empty();
}

#if CORVALE_WITH_GL
class DrawnOutputs : public PlayOutputs
{
public:
    DrawnOutputs(const OutputOptions& options, std::unique_ptr<Engine::Gl::HeadlessContext> context,
                 const std::filesystem::path& project)
        : options_(options), context_(std::move(context)),
          renderer_(Engine::Gl::RendererFiles{project}, options.Width, options.Height)
    {
    }

    void BeforeFrame() override { renderer_.BeginFrame(); }

    bool AfterFrame(std::int64_t frame, double realTime) override
    {
        for (const auto& screenshot : options_.Screenshots)
            if (screenshot.frame == frame && !Write(screenshot.file))
                return false;
        if (options_.RecordFolder.empty())
            return true;
        // A small allowance keeps frames whose time lands on a recording time up to rounding.
        if (options_.RecordFramesPerSecond > 0 && realTime + 1e-9 < nextRecordTime_)
            return true;
        if (options_.RecordFramesPerSecond > 0)
            while (nextRecordTime_ <= realTime + 1e-9)
                nextRecordTime_ += 1.0 / options_.RecordFramesPerSecond;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(++recorded_));
        return Write(options_.RecordFolder / name);
    }

private:
    bool Write(const std::filesystem::path& file)
    {
        std::string error;
        if (Engine::Gl::WritePngFile(file, renderer_.ReadScreen(), error))
            return true;
        Engine::Log::Error(error);
        return false;
    }

    OutputOptions options_;
    std::unique_ptr<Engine::Gl::HeadlessContext> context_;
    Engine::Gl::GlRenderer renderer_;
    std::int64_t recorded_ = 0;
    double nextRecordTime_ = 0;
};
#endif
} // namespace

bool ParseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    std::int64_t w = 0, h = 0;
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
    if (colon == std::string::npos || colon + 1 == text.size() ||
        !ParseNumber(std::string_view(text).substr(0, colon), screenshot.frame) || screenshot.frame < 1)
        return false;
    screenshot.file = text.substr(colon + 1);
    return true;
}

std::unique_ptr<PlayOutputs> PlayOutputs::Open(const OutputOptions& options, const std::filesystem::path& project,
                                               Engine::World& world)
{
    if (!options.Draws())
        return nullptr;
#if CORVALE_WITH_GL
    if (!options.RecordFolder.empty())
    {
        std::error_code failure;
        std::filesystem::create_directories(options.RecordFolder, failure);
        if (failure)
        {
            Engine::Log::Error("--record: cannot make the folder " + options.RecordFolder.string() + " (" +
                               failure.message() + ")");
            return nullptr;
        }
    }
    std::string error;
    auto context = Engine::Gl::HeadlessContext::Create(error);
    if (!context)
    {
        Engine::Log::Error("cannot draw frames: " + error);
        return nullptr;
    }
    world.GetHeadset().SetScreenSize(options.Width, options.Height);
    world.GetHeadset().SetEyeTextureSize(options.Width, options.Height);
    try
    {
        return std::make_unique<DrawnOutputs>(options, std::move(context), project);
    }
    catch (const std::runtime_error& failure)
    {
        Engine::Log::Error(std::string("cannot draw frames: ") + failure.what());
        return nullptr;
    }
#else
    (void)project;
    (void)world;
    Engine::Log::Error("this build of corvale draws no frames (configured with CORVALE_WITH_GL=OFF)");
    return nullptr;
#endif
}

} // namespace Corvale::Tools
