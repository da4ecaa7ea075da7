/*
 * Rebuilds the index asset in one pass: it opens the project, finds the path of the index asset,
 * collects the entries and writes them. Each step needs the result of the one before, so a failure
 * returns its exit status at once and the summary is printed only when the index was written or
 * was already up to date.
 */
#include "IndexCommand.h"

#include "PlayCommand.h"

#include "assets/IndexBuilder.h"
#include "entities/AssetCategories.h"
#include "entities/CorvalePickerAttribute.h"
#include "entities/EntityTypes.h"
#include "platform/assets/Project.h"
#include "platform/core/Format.h"

#include <cstdio>

namespace Corvale::Tools
{

int RunIndex(const std::filesystem::path& projectFolder)
{
    using Tarn::AssetManagement::IndexBuilder;
    // Categories follow registered base types, so every type the program knows must be registered.
    Tarn::Corvale::Data::RegisterEntityTypes();

    auto project = Engine::Project::Open(projectFolder);
    if (!project)
        return CannotLoad;
    const auto indexPath = IndexBuilder::IndexAssetPath(*project);
    if (!indexPath)
        return CannotLoad;

    const IndexBuilder::Result result = IndexBuilder::Collect(
        *project,
        [](Engine::AssetKind kind, const Engine::Json& document) -> std::optional<std::int32_t>
        {
            const auto category = Tarn::Corvale::Data::AssetCategoryOf(kind, document);
            return category ? std::optional<std::int32_t>(static_cast<std::int32_t>(*category)) : std::nullopt;
        },
        *indexPath);
    const auto outcome = IndexBuilder::Write(*project, *indexPath, result.Entries,
                                             Tarn::Corvale::Data::CorvalePickerAttribute::INDEX_DEFINITION_GUID);
    if (outcome == IndexBuilder::WriteOutcome::Refused)
        return CannotLoad;
    if (outcome == IndexBuilder::WriteOutcome::Failed)
        return Failure;

    const std::size_t count = result.Entries.size();
    // The message is passed as an argument to "%s", so a percent sign in the index path is printed
    // as it stands. The endings follow the counts: 1 gives "1 entry", while 0 and 3 give
    // "entries".
    std::printf("%s\n",
                Engine::Format("corvale index: {0} {1}: {2} entr{3}; {4} problem{5}; {6} file{7} without a category",
                               *indexPath, outcome == IndexBuilder::WriteOutcome::Written ? "written" : "is up to date",
                               count, count == 1 ? "y" : "ies", result.Problems, result.Problems == 1 ? "" : "s",
                               result.Uncategorised, result.Uncategorised == 1 ? "" : "s")
                    .c_str());
    // Reported problems decide the status even after a successful write.
    return result.Problems > 0 ? Failure : Success;
}

} // namespace Corvale::Tools
