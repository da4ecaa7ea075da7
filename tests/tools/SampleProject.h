#pragma once
// The bundled sample, opened as the program opens it.

#include "ProgramTypes.h"

#include "platform/assets/Project.h"

#include <filesystem>
#include <memory>

namespace Testing
{

/// The sample project with the program's types registered; null (and logged) when it does not open.
inline std::unique_ptr<Engine::Project> OpenSample()
{
    Corvale::Tools::RegisterProgramTypes();
    return Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "../../examples/sample");
}

} // namespace Testing
