#pragma once
// Where the bundled sample lives: share/corvale/sample beside the program's bin folder, both in the
// build tree (the build copies it there) and under an install prefix (`cmake --install`), so the
// program finds it wherever it was put, with no source path compiled in.

#include <filesystem>

namespace Corvale::Tools
{

/// The sample folder for the program at `executable`.
std::filesystem::path SampleBeside(const std::filesystem::path& executable);
/// The running program's own file (from /proc/self/exe, else `argv0` as given).
std::filesystem::path RunningExecutable(const char* argv0);

} // namespace Corvale::Tools
