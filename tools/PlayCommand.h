#pragma once
// `corvale play [PROJECT]`: loads a project, instantiates its start scene and runs frames on the
// fixed-step clock until the story is idle or a limit is hit.

#include <cstdint>
#include <filesystem>
#include <string>

namespace Corvale::Tools
{

struct PlayOptions
{
    std::filesystem::path Project;
    double FrameSeconds = 1.0 / 60.0;
    double TimeScale = 1.0;
    std::int64_t MaxFrames = 1'000'000;
    double MaxSeconds = 3600.0;
    std::uint32_t Seed = 0x5EED;
};

// Exit codes of the program.
enum ExitCode : int
{
    Success = 0,
    Failure = 1,
    CannotLoad = 2,
    Usage = 64,
};

int Play(const PlayOptions& options);

} // namespace Corvale::Tools
