/*
 * Answers GUID, path and category queries from three tables derived from the entry list.
 * BuildTables fills them in one pass, and the queries only read them. Text queries parse the GUID
 * first and then share the lookup by value. The tables refer to the entries in place, so the list
 * must not change without a rebuild.
 */
#include "assets/Index.h"

#include "platform/assets/Project.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

#include <filesystem>

namespace Tarn::AssetManagement
{

TARN_DEFINE_TYPE(Index)
{
    // The lookup tables are not registered as fields; OnAfterLoad derives them from the entries.
    type.Field("Changed", &Index::Changed).Field("Version", &Index::version_).Field("Entries", &Index::entries_);
}

namespace
{
// Lets GetAssetsOfType return a reference for a category without entries.
const std::vector<const IndexEntry*> NoEntries;

// The characters that make a text unusable as a file path; the bracketed diagnostic texts have them.
bool IsValidPath(std::string_view text)
{
    // The explicit length of 5 keeps the NUL in the set; read as a C string, the literal would end
    // before it.
    return text.find_first_of(std::string_view("<>|\"\0", 5)) == std::string_view::npos;
}

// `folder` (without a trailing '/') names a whole folder of `assetPath`: it starts the path or
// follows a '/', and a '/' follows it. "Assets/Audio" does not match "Assets/AudioOld/Clip.asset".
bool IsInFolder(std::string_view assetPath, std::string_view folder)
{
    // Both spellings stand for the project folder itself, which contains every path.
    if (folder.empty() || folder == ".")
        return true;
    // One failed hit does not settle it. For "Audio" in "Assets/AudioOld/Audio/Clip.asset", the
    // hit at 7 is followed by 'O', but the one at 16 has a '/' on both sides.
    for (auto found = assetPath.find(folder); found != std::string_view::npos;
         found = assetPath.find(folder, found + 1))
    {
        const auto end = found + folder.size();
        if ((found == 0 || assetPath[found - 1] == '/') && end < assetPath.size() && assetPath[end] == '/')
            return true;
    }
    return false;
}
} // namespace

// Entry pointers and category lists obtained before this call are no longer valid after it.
void Index::SetEntries(std::vector<IndexEntry> entries)
{
    entries_ = std::move(entries);
    BuildTables();
}

void Index::BuildTables()
{
    guidToEntry_.Reset(entries_.size());
    assetPathToEntry_.clear();
    assetTypeToAllEntries_.clear();
    assetPathToEntry_.reserve(entries_.size());

    // Positions and addresses taken in this loop stay good because entries_ is not resized while
    // the tables exist.
    for (std::uint32_t position = 0; position < entries_.size(); ++position)
    {
        const IndexEntry& entry = entries_[position];
        const auto guid = Engine::Guid::Parse(entry.Guid);
        if (!guid)
        {
            Log.Warning(this, "Unable to parse assetGUID for {0} - {1}", entry.AssetPath, entry.Guid);
            continue;
        }
        // A repeated GUID or path breaks the index's invariant; the first entry keeps it, and the
        // later one is left out of every table rather than listed under a GUID that finds another.
        if (const auto taken = guidToEntry_.Find(*guid))
        {
            Log.Warning(this, "Duplicate assetGUID for {0} - {1}: already used by {2}; the entry is skipped",
                        entry.AssetPath, entry.Guid, entries_[*taken].AssetPath);
            continue;
        }
        if (assetPathToEntry_.contains(entry.AssetPath))
        {
            Log.Warning(this, "Duplicate asset path {0} - {1}: already indexed; the entry is skipped", entry.AssetPath,
                        entry.Guid);
            continue;
        }
        // Reached only after all checks have passed, so a skipped entry leaves no trace in one
        // table while missing from another.
        guidToEntry_.Insert(*guid, position);
        assetPathToEntry_.emplace(entry.AssetPath, &entry);
        // Walking the list from the front gives each category its entries in list order.
        assetTypeToAllEntries_[entry.AssetCategory].push_back(&entry);
    }
}

bool Index::TryGuidToIndexEntry(std::string_view guid, const IndexEntry*& entry) const
{
    // Set before the early returns, so a failed lookup never leaves the caller's old pointer in
    // place.
    entry = nullptr;
    if (guid.empty())
        return false;
    const auto value = Engine::Guid::Parse(guid);
    return value && TryGuidToIndexEntry(*value, entry);
}

bool Index::TryGuidToIndexEntry(const Engine::Guid& guid, const IndexEntry*& entry) const
{
    const auto position = guidToEntry_.Find(guid);
    entry = position ? &entries_[*position] : nullptr;
    return entry != nullptr;
}

std::string Index::GuidToResourcePath(std::string_view guid) const
{
    const IndexEntry* entry = nullptr;
    return TryGuidToIndexEntry(guid, entry) ? entry->ResourcePath() : std::string();
}

std::string Index::GuidToResourcePath(const Engine::Guid& guid) const
{
    const IndexEntry* entry = nullptr;
    return TryGuidToIndexEntry(guid, entry) ? entry->ResourcePath() : std::string();
}

std::string Index::GuidToResourcePathDebug(std::string_view guid) const
{
    if (guid.empty())
        return "<null or empty guid>";
    // Parsed here, not by the text lookup, which answers false for a malformed GUID and an unknown
    // one alike.
    const auto value = Engine::Guid::Parse(guid);
    if (!value)
        return "<invalid guid format>";
    const IndexEntry* entry = nullptr;
    if (!TryGuidToIndexEntry(*value, entry))
        return "<guid:" + std::string(guid) + " not found in index>";
    std::string path = entry->ResourcePath();
    if (path.empty())
        return "<guid:" + std::string(guid) + " path empty>";
    return path;
}

std::string Index::GuidToResourceFilenameDebug(std::string_view guid) const
{
    std::string text = GuidToResourcePathDebug(guid);
    // Bracketed messages contain '<' and are returned whole; taking the stem could cut them at a
    // '/' or '.' in the quoted text. A path such as "Audio/Theme" gives "Theme".
    if (!IsValidPath(text))
        return text;
    return std::filesystem::path(text).stem().string();
}

bool Index::GuidExists(std::string_view guid) const
{
    const IndexEntry* entry = nullptr;
    return TryGuidToIndexEntry(guid, entry);
}

bool Index::GuidExists(const Engine::Guid& guid) const
{
    return guidToEntry_.Contains(guid);
}

bool Index::ValidateGuid(std::string_view guid, std::int32_t assetCategory) const
{
    const IndexEntry* entry = nullptr;
    // The entry is read only after a successful lookup, so an unknown GUID gives false for any
    // category.
    return TryGuidToIndexEntry(guid, entry) && entry->AssetCategory == assetCategory;
}

const std::vector<const IndexEntry*>& Index::GetAssetsOfType(std::int32_t assetCategory) const
{
    const auto found = assetTypeToAllEntries_.find(assetCategory);
    return found == assetTypeToAllEntries_.end() ? NoEntries : found->second;
}

std::vector<std::string> Index::GetAssetPathsInPath(std::string_view path, std::int32_t assetCategory) const
{
    const Engine::Project* project = Engine::Project::CurrentOrNull();
    // Without a current project, a relative path is resolved against the process's working
    // directory.
    const std::filesystem::path folder =
        project != nullptr ? project->Root() / std::filesystem::path(path) : std::filesystem::path(path);
    std::error_code error;
    // The overload with an error code returns false for a missing or unreadable folder instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, error))
    {
        Log.Warning("Path needs to be a folder {0}", path);
        return {};
    }
    // IsInFolder expects no trailing '/', so "Assets/Audio//" becomes "Assets/Audio". The size
    // test keeps a lone "/" from becoming empty, which would match every entry.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);

    std::vector<std::string> guids;
    for (const IndexEntry* entry : GetAssetsOfType(assetCategory))
        if (IsInFolder(entry->AssetPath, path))
            guids.push_back(entry->Guid);
    return guids;
}

} // namespace Tarn::AssetManagement
