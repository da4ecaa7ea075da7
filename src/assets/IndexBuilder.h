#pragma once
// IndexBuilder: rebuilds a project's index asset from the GUIDs, paths and categories of its
// asset, template and scene files (the `corvale index` command). Files are listed in path order.
// Problems (a file that cannot be read, a missing or unparsable GUID, a GUID that an earlier file
// already has) are logged as errors naming the file and counted; such files are left out. Files
// without a category are left out silently, and so is the index asset itself.
//
// Where the index lives: project.json may name it under "index" (a project path ending in ".asset");
// otherwise it is DefaultIndexPath.

#include "assets/IndexEntry.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::AssetManagement
{

class IndexBuilder
{
public:
    IndexBuilder() = delete;

    static constexpr std::string_view DefaultIndexPath = "Assets/Resources/Index.asset";

    /// The category of a file from its kind and parsed document; nothing when it is not indexed.
    using CategoryRule = std::function<std::optional<std::int32_t>(Engine::AssetKind, const Engine::Json&)>;

    struct Result
    {
        std::vector<IndexEntry> Entries;
        int Problems = 0;
        int Uncategorised = 0;
    };

    enum class WriteOutcome
    {
        Written,
        Unchanged,
        Failed,
        /// The index would be written outside the project's real folder (through a link).
        Refused,
    };

    /// The index asset's project path; nothing (error logged) when project.json names an unusable one:
    /// not a text, absolute, leaving the project folder, or not ending in ".asset".
    static std::optional<std::string> IndexAssetPath(const Engine::Project& project);

    /// The entries for every indexed file of the project. GUIDs are written in the 32-digit form.
    static Result Collect(Engine::Project& project, const CategoryRule& categoryOf, std::string_view indexPath);

    /// Writes the index asset with these entries. An existing index keeps its GUID and name, and its
    /// Version goes up by one when the entries changed; with the same entries the file is left as it
    /// is (Unchanged). A new index gets `newIndexGuid` unless another file has it (then a fresh GUID,
    /// with a warning). A file at the path that is not a readable index is never overwritten (Failed,
    /// error logged), nor is anything written when the file cannot be created. The file is written
    /// atomically (WriteFileAtomically); a path that leads out of the project through a link is
    /// Refused (error logged).
    static WriteOutcome Write(Engine::Project& project, std::string_view indexPath,
                              const std::vector<IndexEntry>& entries, std::string_view newIndexGuid);
};

} // namespace Tarn::AssetManagement
