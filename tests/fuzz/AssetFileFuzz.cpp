// A data asset file: scanned, parsed, its objects created and their fields read.

#include "FuzzSupport.h"

#include "platform/assets/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    const std::filesystem::path& folder = Fuzzing::ScratchFolder("asset");
    Fuzzing::WriteBytes(folder / "Assets/Resources/Fuzz.asset", data, size);
    if (auto project = Engine::Project::Open(folder))
        project->Assets().LoadAllAtPath("Assets/Resources/Fuzz.asset");
    return 0;
}
