// project.json: read when the project opens, then its start scene and index settings.

#include "FuzzSupport.h"

#include "assets/IndexBuilder.h"
#include "platform/assets/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    const std::filesystem::path& folder = Fuzzing::ScratchFolder("project");
    Fuzzing::WriteBytes(folder / "project.json", data, size);
    if (auto project = Engine::Project::Open(folder))
        Tarn::AssetManagement::IndexBuilder::IndexAssetPath(*project);
    return 0;
}
