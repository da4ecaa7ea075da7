/*
 * Lists a project's files in a JSON index asset and keeps that asset's identity across rebuilds.
 * IndexAssetPath settles the path from the project settings, Collect turns the files into entries,
 * and Write merges entries with the index already on disk. Collect compares the path as text to
 * leave the index out of its own list, and Write resolves it against the project root. No state is
 * held between calls, so the caller carries the path and the entries from one step to the next.
 */
#include "assets/IndexBuilder.h"

#include "assets/Index.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/serialization/FieldCodecs.h"

#include <filesystem>
#include <limits>
#include <map>

namespace Tarn::AssetManagement
{

namespace
{
constexpr std::string_view SettingsKey = "index";

// In the record's field order, which the default JSON type would sort away.
nlohmann::ordered_json EntryJson(const IndexEntry& entry)
{
    return {{"AssetPath", entry.AssetPath}, {"Guid", entry.Guid}, {"AssetCategory", entry.AssetCategory}};
}

// Compares what a reader would load rather than the file's text, so spacing or key order in the
// stored JSON does not count as a change. The order of the entries does count, since vectors
// compare element by element.
bool SameEntries(const Engine::Json& stored, const std::vector<IndexEntry>& entries, const std::string& path)
{
    Engine::ReadContext context(path, nullptr);
    context.SetQuiet(true);
    std::vector<IndexEntry> read;
    Engine::FieldCodec<std::vector<IndexEntry>>::Read(read, stored, context);
    return read == entries;
}

// One entry a line, so that a change to the index reads as a change of a few lines.
std::string DocumentText(const std::string& guid, const std::string& name, const Engine::Json& changed,
                         std::int32_t version, const std::vector<IndexEntry>& entries)
{
    // Laid out by hand, but each text goes through dump(), which adds quotes and escapes; a name
    // pasted in raw would break the JSON as soon as it held a quote.
    std::string text = "{\n";
    text += "  \"guid\": " + Engine::Json(guid).dump() + ",\n";
    text += "  \"type\": " + Engine::Json(std::string(Index::TypeFullName)).dump() + ",\n";
    text += "  \"name\": " + Engine::Json(name).dump() + ",\n";
    text += "  \"fields\": {\n";
    text += "    \"Changed\": " + changed.dump() + ",\n";
    text += "    \"Version\": " + std::to_string(version) + ",\n";
    text += "    \"Entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i == 0 ? "\n      " : ",\n      ") + EntryJson(entries[i]).dump();
    // An empty list closes on the same line as "[]"; otherwise the bracket gets its own line after
    // the last entry, which takes no comma.
    text += entries.empty() ? "]\n" : "\n    ]\n";
    text += "  }\n}\n";
    return text;
}

std::string StemOf(std::string_view path)
{
    return std::filesystem::path(path).stem().string();
}
} // namespace

std::optional<std::string> IndexBuilder::IndexAssetPath(const Engine::Project& project)
{
    const Engine::Json& settings = project.Settings();
    const auto setting = settings.find(SettingsKey);
    if (setting == settings.end())
        return std::string(DefaultIndexPath);

    Engine::ReadContext context("project.json", nullptr);
    Engine::ReadContext::Scope scope(context, SettingsKey);
    if (!setting->is_string())
    {
        context.Error("expected the project path of the index asset, found " +
                      std::string(Engine::DescribeJsonKind(*setting)));
        return std::nullopt;
    }
    const std::string& text = setting->get_ref<const std::string&>();
    const std::filesystem::path path(text);
    // Checked part by part, so "Assets/a..b.asset" passes while "Assets/../Index.asset" is refused
    // even though it would resolve inside the project.
    bool leaves = false;
    for (const auto& part : path)
        leaves = leaves || part == "..";
    // The empty test must come first because front() needs a character. On Windows "C:x.asset" and
    // "/x.asset" are not absolute, hence the separate tests for a root name and a leading slash.
    if (text.empty() || path.is_absolute() || path.has_root_name() || text.front() == '/' ||
        text.find('\\') != std::string::npos || leaves || path.extension() != ".asset")
    {
        context.Error("\"" + text + "\" is not a project path inside the project ending in \".asset\"");
        return std::nullopt;
    }
    // Normalised because Collect recognises the index by comparing text: "Assets/./Index.asset"
    // becomes "Assets/Index.asset".
    return path.lexically_normal().generic_string();
}

IndexBuilder::Result IndexBuilder::Collect(Engine::Project& project, const CategoryRule& categoryOf,
                                           std::string_view indexPath)
{
    Result result;
    Engine::AssetDatabase& assets = project.Assets();
    std::map<Engine::Guid, std::string> firstWithGuid;
    for (const std::string& path : assets.AllAssetPaths())
    {
        std::string error;
        const auto document = Engine::ParseDocumentFile(assets.FilePathOf(path).string(), path, error);
        if (!document || !document->is_object())
        {
            Engine::Log::Error(path + ": the file cannot be read, so it is not indexed" +
                               (document ? std::string(": expected an object") : ": " + error));
            ++result.Problems;
            continue;
        }

        const auto guidField = document->find("guid");
        const std::string guidText =
            guidField != document->end() && guidField->is_string() ? guidField->get<std::string>() : std::string();
        const auto guid = Engine::Guid::Parse(guidText);
        if (!guid || guid->IsEmpty())
        {
            Engine::Log::Error(guidField == document->end() ? path + ": guid: missing, so the file is not indexed"
                                                            : path + ": guid: " + Engine::BriefJson(*guidField) +
                                                                  " is not a GUID, so the file is not indexed");
            ++result.Problems;
            continue;
        }
        // The GUID is claimed before the index and category tests, so the index itself and
        // uncategorised files hold theirs too, and a later file with the same GUID is a problem.
        // The key is the parsed value, not the text as spelled in the file.
        const auto [first, added] = firstWithGuid.emplace(*guid, path);
        if (!added)
        {
            Engine::Log::Error(Engine::Format("{0}: guid: {1} is also the GUID of {2}; only {2} is indexed", path,
                                              guidText, first->second));
            ++result.Problems;
            continue;
        }
        if (path == indexPath)
            continue;

        const auto kind = assets.KindAtPath(path);
        // A path with no known kind counts as uncategorised without the rule being asked.
        const auto category = kind ? categoryOf(*kind, *document) : std::nullopt;
        if (!category)
        {
            ++result.Uncategorised;
            continue;
        }
        result.Entries.push_back({path, guid->ToString(), *category});
    }
    return result;
}

// Takes GUID, name, version and listeners from the old file first, then fills the gaps and writes.
// An empty guid stands throughout for "none found yet".
IndexBuilder::WriteOutcome IndexBuilder::Write(Engine::Project& project, std::string_view indexPath,
                                               const std::vector<IndexEntry>& entries, std::string_view newIndexGuid)
{
    const std::string path(indexPath);
    const std::filesystem::path file = project.Root() / path;
    // A linked folder or a linked index must not carry the write out of the project.
    if (!project.Assets().IsInsideProject(file))
    {
        Engine::Log::Error(Engine::EscapedName(path) + ": refused: writing there would leave the project folder");
        return WriteOutcome::Refused;
    }
    std::string guid;
    std::string name = StemOf(path);
    std::int32_t version = 0;
    // The authoring tool's listeners are kept as they are stored.
    Engine::Json changed = Engine::Json::array();

    std::error_code exists;
    if (std::filesystem::exists(file, exists))
    {
        std::string error;
        const auto document = Engine::ParseDocumentFile(file.string(), path, error);
        const auto typeField =
            document && document->is_object() ? document->find("type") : Engine::Json::const_iterator();
        // The order matters: a missing or non-object document leaves typeField a default iterator,
        // and the first two tests keep it from being compared or dereferenced.
        if (!document || !document->is_object() || typeField == document->end() || *typeField != Index::TypeFullName)
        {
            Engine::Log::Error(path + ": not overwritten: the file there is not a readable index" +
                               (document ? std::string() : ": " + error));
            return WriteOutcome::Failed;
        }
        const Engine::Json& old = *document;
        // A GUID that does not parse leaves guid empty, so the index is given one below and is
        // rewritten even when its entries match.
        if (const auto oldGuid = old.find("guid"); oldGuid != old.end() && oldGuid->is_string())
            if (const auto parsed = Engine::Guid::Parse(oldGuid->get_ref<const std::string&>()))
                guid = parsed->ToString();
        if (const auto oldName = old.find("name"); oldName != old.end() && oldName->is_string())
            name = oldName->get<std::string>();
        const Engine::Json fields = old.value("fields", Engine::Json::object());
        if (fields.is_object())
        {
            const Engine::Json oldVersion = fields.value("Version", Engine::Json(0));
            if (oldVersion.is_number_integer())
                version = oldVersion.get<std::int32_t>();
            if (const auto oldChanged = fields.find("Changed"); oldChanged != fields.end())
                changed = *oldChanged;
            if (!guid.empty() && SameEntries(fields.value("Entries", Engine::Json()), entries, path))
                return WriteOutcome::Unchanged;
        }
        // Stops at the largest value instead of overflowing. An old index without a Version goes
        // from 0 to 1, while a new file is written with 0.
        if (version < std::numeric_limits<std::int32_t>::max())
            ++version;
    }
    if (guid.empty())
    {
        const auto wanted = Engine::Guid::Parse(newIndexGuid);
        // The database may already know the index itself as the holder, so its own path does not
        // count as a conflict.
        const std::string holder = wanted ? project.Assets().PathOfGuid(*wanted) : std::string();
        if (wanted && (holder.empty() || holder == path))
            guid = wanted->ToString();
        else
        {
            guid = Engine::Guid::NewGuid().ToString();
            Engine::Log::Warning(Engine::Format("{0}: the index's usual GUID {1} is taken by {2}; the index gets {3}",
                                                path, newIndexGuid, holder, guid));
        }
    }

    if (const std::string problem =
            Engine::WriteFileAtomically(file, DocumentText(guid, name, changed, version, entries));
        !problem.empty())
    {
        Engine::Log::Error(path + ": cannot be written: " + problem);
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

} // namespace Tarn::AssetManagement
