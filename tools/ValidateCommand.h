#pragma once
// `corvale validate PROJECT`: checks every story graph of a project and reports what it finds.

#include <filesystem>

namespace Corvale::Tools
{

// 0 when the worst finding is below Error, 1 otherwise, 2 when the project cannot be loaded.
int RunValidate(const std::filesystem::path& project);

} // namespace Corvale::Tools
