#pragma once
// `corvale explore [PROJECT]`: plays every path of a project's story with a simulated user
// (Explorer, PathRunner) and reports coverage, dead ends, stalls, errors and warnings per path, with
// the choices and the gaze script that play each again (ExploreReport). `--path P` plays one path
// instead, with the engine log. See docs/CLI.md.

#include "PathRunner.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Corvale::Tools
{

struct ExploreOptions
{
    std::filesystem::path Project;
    ExploreSettings Settings;
    int MaxPaths = 100'000;
    int Jobs = 1;
    bool Json = false;
    /// Where to write the HTML page, when not empty.
    std::filesystem::path Html;
    /// Play this one path (PathName's form) instead of exploring.
    std::optional<std::string> Path;
    /// Progress on standard error while exploring (the program turns it on for a terminal).
    bool Progress = false;
};

int Explore(const ExploreOptions& options);

} // namespace Corvale::Tools
