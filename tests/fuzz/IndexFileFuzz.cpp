// The index asset: loaded as an asset, then read back and rewritten by the index builder.

#include "FuzzSupport.h"

#include "assets/IndexBuilder.h"
#include "entities/AssetCategories.h"
#include "platform/assets/Project.h"

// Writes the input where the index asset belongs, opens the project and loads that file, then
// collects entries from the project and writes a new index over it. The scratch folder is reused,
// so each input must be written before the project opens.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Tarn::AssetManagement::IndexBuilder;
    Fuzzing::Prepare();
    const std::filesystem::path& folder = Fuzzing::ScratchFolder("index");
    Fuzzing::WriteBytes(folder / IndexBuilder::DefaultIndexPath, data, size);
    auto project = Engine::Project::Open(folder);
    if (!project)
        return 0;
    project->Assets().LoadAtPath(IndexBuilder::DefaultIndexPath);
    const auto result = IndexBuilder::Collect(
        *project,
        [](Engine::AssetKind kind, const Engine::Json& document) -> std::optional<std::int32_t>
        {
            // Assets without a category yield no value, which keeps them distinct from a category
            // numbered zero.
            const auto category = Tarn::Corvale::Data::AssetCategoryOf(kind, document);
            return category ? std::optional<std::int32_t>(static_cast<std::int32_t>(*category)) : std::nullopt;
        },
        IndexBuilder::DefaultIndexPath);
    IndexBuilder::Write(*project, IndexBuilder::DefaultIndexPath, result.Entries, "0123456789abcdef0123456789abcdef");
    return 0;
}
