#pragma once
// Index: the data asset that lists the project's indexed assets (GUID, project path, category) and
// answers GUID queries. The lookup tables are built after the index is loaded (OnAfterLoad) and
// whenever SetEntries replaces the list; the index is not changed while the application runs.
//
// GUID texts may use any standard spelling (32 hex digits, hyphenated, in braces or parentheses);
// lookups compare the 128-bit values, so spellings of one GUID find the same entry, and a text that
// does not parse finds nothing. Messages quote the caller's text as given.

#include "assets/GuidMap.h"
#include "assets/IndexEntry.h"
#include "core/Notify.h"
#include "core/NotifyManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/EventHook.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/Guid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Tarn::AssetManagement
{

class Index : public Engine::Object
{
    TARN_OBJECT(Index, Engine::Object, "Tarn.AssetManagement.Index")

public:
    /// The logger of the asset index and its helpers.
    static inline const Core::Notify Log = Core::NotifyManager::GetInstance("Tarn.AssetManagement");

    /// For the authoring tool's listeners (persisted, empty in a new index); nothing in the running
    /// application raises it.
    Engine::EventHook<> Changed;

    std::int32_t Version() const noexcept { return version_; }
    void SetVersion(std::int32_t version) noexcept { version_ = version; }

    const std::vector<IndexEntry>& Entries() const noexcept { return entries_; }
    /// Replaces the entries and rebuilds the lookup tables.
    void SetEntries(std::vector<IndexEntry> entries);

    /// The entry of the GUID; false (and `entry` null) for an empty, unparsable or unknown GUID.
    bool TryGuidToIndexEntry(std::string_view guid, const IndexEntry*& entry) const;
    bool TryGuidToIndexEntry(const Engine::Guid& guid, const IndexEntry*& entry) const;

    /// The entry's resource path; empty when there is no entry.
    std::string GuidToResourcePath(std::string_view guid) const;
    std::string GuidToResourcePath(const Engine::Guid& guid) const;

    /// Text for messages: the entry's resource path, or "<null or empty guid>", "<invalid guid format>",
    /// "<guid:{0} not found in index>", "<guid:{0} path empty>".
    std::string GuidToResourcePathDebug(std::string_view guid) const;
    /// The file name without extension of GuidToResourcePathDebug, or that text itself when it is
    /// one of the bracketed texts.
    std::string GuidToResourceFilenameDebug(std::string_view guid) const;

    bool GuidExists(std::string_view guid) const;
    bool GuidExists(const Engine::Guid& guid) const;

    /// The GUID has an entry of that category.
    bool ValidateGuid(std::string_view guid, std::int32_t assetCategory) const;
    template <class E>
    requires std::is_enum_v<E>
    bool ValidateGuid(std::string_view guid, E assetCategory) const
    {
        return ValidateGuid(guid, static_cast<std::int32_t>(assetCategory));
    }
    /// The GUID has an entry with a resource path under which a T loads.
    template <class T> bool ValidateGuid(std::string_view guid) const
    {
        const IndexEntry* entry = nullptr;
        if (!TryGuidToIndexEntry(guid, entry))
            return false;
        const std::string path = entry->ResourcePath();
        return !path.empty() && Engine::Resources::Load<T>(path) != nullptr;
    }

    /// The T at the entry's resource path in the current project; null when there is no entry or
    /// nothing of type T is there.
    template <class T> T* Load(std::string_view guid) const
    {
        const IndexEntry* entry = nullptr;
        return TryGuidToIndexEntry(guid, entry) ? Engine::Resources::Load<T>(entry->ResourcePath()) : nullptr;
    }
    template <class T> T* Load(const Engine::Guid& guid) const
    {
        const IndexEntry* entry = nullptr;
        return TryGuidToIndexEntry(guid, entry) ? Engine::Resources::Load<T>(entry->ResourcePath()) : nullptr;
    }

    /// The category's entries in list order (the index's own list), or an empty list.
    const std::vector<const IndexEntry*>& GetAssetsOfType(std::int32_t assetCategory) const;
    template <class E>
    requires std::is_enum_v<E>
    const std::vector<const IndexEntry*>& GetAssetsOfType(E assetCategory) const
    {
        return GetAssetsOfType(static_cast<std::int32_t>(assetCategory));
    }

    /// Authoring-time: the GUID texts of the category's entries inside the folder `path` (relative
    /// to the current project's folder), in list order. Warns "Path needs to be a folder {0}" and
    /// returns nothing when `path` is not an existing folder.
    std::vector<std::string> GetAssetPathsInPath(std::string_view path, std::int32_t assetCategory) const;

    /// The lookup tables; they point into Entries(): GUID value to the entry's position, asset path
    /// to entry, category to entries.
    const GuidMap& GuidToEntry() const noexcept { return guidToEntry_; }
    const std::unordered_map<std::string_view, const IndexEntry*>& AssetPathToEntry() const noexcept
    {
        return assetPathToEntry_;
    }
    const std::unordered_map<std::int32_t, std::vector<const IndexEntry*>>& AssetTypeToAllEntries() const noexcept
    {
        return assetTypeToAllEntries_;
    }

    void OnAfterLoad() override { BuildTables(); }

private:
    // Entries whose GUID does not parse, or whose GUID or path is already taken by an earlier entry,
    // are warned about and left out of every table.
    void BuildTables();

    std::int32_t version_ = 0;
    std::vector<IndexEntry> entries_;

    GuidMap guidToEntry_;
    // Keys view the paths held by entries_, which change only together with the tables.
    std::unordered_map<std::string_view, const IndexEntry*> assetPathToEntry_;
    std::unordered_map<std::int32_t, std::vector<const IndexEntry*>> assetTypeToAllEntries_;
};

} // namespace Tarn::AssetManagement
