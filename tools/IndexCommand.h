#pragma once
// `corvale index PROJECT`: rebuilds the project's index asset from its asset, template and scene
// files. Exit status: 0 when the index was written or is up to date, 1 when problems were reported
// (the index is still written from the files without problems) or it could not be written, 2 when
// the project cannot be loaded.

#include <filesystem>

namespace Corvale::Tools
{

int RunIndex(const std::filesystem::path& project);

} // namespace Corvale::Tools
