/*
 * Derives the sample's folder from the program's path as text, without checking that it exists:
 * /opt/bin/corvale gives /opt/share/corvale/sample.
 */
#include "SampleLocation.h"

#include <system_error>

namespace Corvale::Tools
{

std::filesystem::path SampleBeside(const std::filesystem::path& executable)
{
    return (executable.parent_path() / ".." / "share" / "corvale" / "sample").lexically_normal();
}

std::filesystem::path RunningExecutable(const char* argv0)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // A relative argv0 is resolved against the current folder.
    if (error || self.empty())
        self = std::filesystem::absolute(argv0 != nullptr ? argv0 : "", error);
    return self;
}

} // namespace Corvale::Tools
