#pragma once
// AssetDatabase: the authored files of one project folder and the objects loaded from them.
//
// Opening scans the folder for data assets (".asset"), object templates (".template") and scene
// documents (".scene"), maps each GUID to its file and reports unreadable files and duplicate
// GUIDs. Loading is lazy: an asset's file is read the first time something asks for it or refers to
// it, and stays loaded, so every reference to an asset returns the same instance. Scene documents
// are not objects; SceneFile loads them through this database.
//
// Paths are project-relative with '/' ("Assets/Resources/Config/App.asset").
//
// One load call reads whole files: it creates every object of a file before reading any field, then
// reads the fields, loading the files they refer to in the same way (cycles between files are fine).
// Object::OnAfterLoad runs for every object loaded by the call, in load order, once every field and
// reference of all of them is set. A load started from inside OnAfterLoad is a call of its own.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/Guid.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

enum class AssetKind
{
    Data,
    Template,
    Scene,
};

/// Where a loaded object is stored: its file's GUID and its id in that file.
struct AssetLocation
{
    Guid File;
    std::int64_t Id = 0;
    bool IsMain = false;
};

class AssetDatabase
{
public:
    /// Scans `root` (errors are logged, the scan goes on).
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& Root() const noexcept { return root_; }
    /// True when `file` (which need not exist) resolves, through every link, inside the project's
    /// real folder. Authored files are read and files are written only there.
    bool IsInsideProject(const std::filesystem::path& file) const;

    /// The main object of the asset; null when there is none or it cannot be loaded (logged once).
    Object* LoadByGuid(const Guid& guid);
    Object* LoadAtPath(std::string_view assetPath);
    /// Main object first, then the file's other objects in file order; empty when nothing loads.
    std::vector<Object*> LoadAllAtPath(std::string_view assetPath);

    /// Every scanned file, sorted; scenes included.
    std::vector<std::string> AllAssetPaths() const;
    /// The files whose resource path is `resourcePath` (the part after "Assets/Resources/" without
    /// the extension), scenes excluded, in path order.
    std::vector<std::string> PathsAtResourcePath(std::string_view resourcePath) const;
    /// "Assets/Resources/Config/App.asset" -> "Config/App"; empty for a path outside the resources.
    static std::string ResourcePathOf(std::string_view assetPath);

    /// The file with this GUID; empty when none.
    std::string PathOfGuid(const Guid& guid) const;
    std::optional<Guid> GuidAtPath(std::string_view assetPath) const;
    std::optional<AssetKind> KindAtPath(std::string_view assetPath) const;
    std::filesystem::path FilePathOf(std::string_view assetPath) const;

    /// Where a loaded object lives; nothing for objects without a GUID and id to be found by.
    std::optional<AssetLocation> LocationOf(const Object& object) const;
    /// The main object of the file a loaded object came from (a prototype's template); null for
    /// objects this database did not load.
    Object* MainObjectOf(const Object& object) const;

    /// Resolves a reference {"guid": G} or {"guid": G, "id": n}, loading the file when needed. Inside
    /// a load call the object may not have its fields yet; they are set before OnAfterLoad runs.
    Object* Find(const Guid& guid, std::optional<std::int64_t> id, std::string& problem);

    /// How many files could not be read or loaded so far (each was logged as an error).
    int FailedFiles() const noexcept { return failedFiles_; }

    /// Destroys the objects of one file (handles to them stop being present); a later request reads
    /// the file again. For tests and tools.
    void Unload(std::string_view assetPath);
    void UnloadAll();

    /// Groups loads into one call: OnAfterLoad runs when the outermost batch ends, for the assets it
    /// loaded and then for the objects added with AddLoaded (a scene's objects).
    class LoadBatch
    {
    public:
        explicit LoadBatch(AssetDatabase& database);
        ~LoadBatch();
        LoadBatch(const LoadBatch&) = delete;
        LoadBatch& operator=(const LoadBatch&) = delete;
        void AddLoaded(std::span<Object* const> objects);

    private:
        AssetDatabase& database_;
    };

private:
    struct File;
    class FileResolver;

    File* FileAtPath(std::string_view assetPath) const;
    File* FileOfGuid(const Guid& guid) const;
    void Scan();
    // Whether the scanned entry may be read as an authored file; reports why not.
    bool IsReadableAuthoredFile(const std::filesystem::path& file, const std::string& path) const;
    // Creates the file's objects and queues its fields; false when it cannot be loaded.
    bool Load(File& file);
    bool BeginLoad(File& file);
    bool CreateDataObjects(File& file, const FlatValue& document);
    bool CreateTemplateObjects(File& file, const Json& document);
    void ReadPendingFields();
    void EndBatch(std::vector<Object*> extra);
    void Register(File& file, std::int64_t id, Object& object, bool isMain);
    void Release(File& file);

    std::filesystem::path root_;
    std::filesystem::path realRoot_;
    std::vector<std::unique_ptr<File>> files_;
    std::map<std::string, File*, std::less<>> byPath_;
    std::unordered_map<Guid, File*> byGuid_;
    // The file of each loaded object, and its id there when it has one (a template's prototypes may not).
    struct Placement
    {
        File* file;
        std::optional<std::int64_t> id;
    };
    std::unordered_map<const Object*, Placement> placements_;
    std::map<std::string, std::vector<File*>, std::less<>> byResourcePath_;

    int batchDepth_ = 0;
    int failedFiles_ = 0;
    std::vector<File*> pendingFields_;
    std::vector<File*> loadedInBatch_;
    std::vector<Object*> extraLoaded_;
};

/// Runs OnAfterLoad on each object; an exception is logged with the object as context and the
/// others still run.
void RunAfterLoad(std::span<Object* const> objects);

} // namespace Engine
