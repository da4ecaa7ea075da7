/*
 * Indexes a project folder's data, template and scene files by path, GUID and resource path, and
 * turns the first two kinds into objects on demand. The scan parses each indexed file for its
 * GUID; a load parses it again, creates its objects and queues their fields. The outermost
 * LoadBatch then reads the queued fields, which may pull in more files, and runs the after-load
 * steps last. References between files, even circular ones, therefore meet objects that already
 * exist. A File owns its objects, while its id table and placements_ hold plain pointers that
 * Release drops along with them.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/assets/HierarchyDocument.h"
#include "platform/core/Log.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Component.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/SceneObject.h"

#include <algorithm>
#include <limits>

namespace Engine
{

namespace
{
constexpr std::string_view ResourcesFolder = "Assets/Resources/";

// The extension is compared with its leading dot, as std::filesystem returns it. Nothing means
// that the scan passes over the file.
std::optional<AssetKind> KindOfExtension(const std::filesystem::path& extension)
{
    if (extension == ".asset")
        return AssetKind::Data;
    if (extension == ".template")
        return AssetKind::Template;
    if (extension == ".scene")
        return AssetKind::Scene;
    return std::nullopt;
}

std::string FileStem(std::string_view path)
{
    return std::filesystem::path(path).stem().string();
}

} // namespace

// A file's objects by id: filled while the file loads, then asked for every reference in it. Open
// addressing in a flat array at most half full: a lookup is usually one probe. Once filled, ids that
// lie close together (the usual 1 to n) are also put in a plain array indexed by id, where
// neighbouring ids stay together in memory.
class IdTable
{
public:
    // Sizes the table for `count` objects in total, not for `count` more. Reserve(10) asks for 20
    // slots and gets 32, the next power of two.
    void Reserve(std::size_t count)
    {
        if (count * 2 > slots_.size())
            Rehash(count * 2);
    }
    /// Like map emplace: the first object of an id keeps it.
    void Emplace(std::int64_t id, Object& object)
    {
        // Growing before the insert keeps the table at most half full, so the probe in IndexOf has
        // a free slot to stop at. With 16 slots the ninth object makes 18 > 16 and doubles the
        // table; an empty table asks for 0 slots and gets the minimum of 16.
        if ((size_ + 1) * 2 > slots_.size())
            Rehash(slots_.size() * 2);
        Slot& slot = slots_[IndexOf(id)];
        if (slot.object == nullptr)
        {
            slot = {id, &object};
            ++size_;
        }
        // Find prefers the plain array whenever it is filled, so a late insert has to empty it or
        // the new id would not be found there. Lookups use the hash slots until Compact runs
        // again.
        dense_.clear();
    }
    /// After the last Emplace: the plain array, when at least half of it would be used.
    void Compact()
    {
        dense_.clear();
        if (size_ == 0)
            return;
        std::int64_t first = std::numeric_limits<std::int64_t>::max();
        std::int64_t last = std::numeric_limits<std::int64_t>::min();
        for (const Slot& slot : slots_)
            if (slot.object != nullptr)
            {
                first = std::min(first, slot.id);
                last = std::max(last, slot.id);
            }
        // Subtracting as unsigned keeps the span correct even between the most negative and the
        // most positive id, where a signed difference would overflow.
        const std::uint64_t span = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
        // The array needs span + 1 places. Ids 1, 2, 3 and 8 give a span of 7, below 8, so an
        // array of 8 is built; with 9 instead of 8 the span is 8 and the hash slots stay in use.
        if (span >= size_ * 2)
            return;
        denseFirst_ = first;
        dense_.assign(static_cast<std::size_t>(span) + 1, nullptr);
        for (const Slot& slot : slots_)
            if (slot.object != nullptr)
                dense_[Offset(slot.id)] = slot.object;
    }
    Object* Find(std::int64_t id) const
    {
        // An id below denseFirst_ wraps round to a huge offset, so the one comparison rejects ids
        // on both sides of the array. Gaps inside the range hold null, which also means not found.
        if (!dense_.empty())
            return Offset(id) < dense_.size() ? dense_[Offset(id)] : nullptr;
        return slots_.empty() ? nullptr : slots_[IndexOf(id)].object;
    }
    bool Contains(std::int64_t id) const { return Find(id) != nullptr; }
    void Clear()
    {
        // Assigning empty vectors instead of calling clear() lets go of the memory as well, which
        // matters for files that stay unloaded.
        slots_ = {};
        size_ = 0;
        dense_ = {};
    }

private:
    struct Slot
    {
        std::int64_t id = 0;
        // Null marks a free slot. The id cannot serve for that, since 0 is a usable id and the one
        // a main object gets by default.
        Object* object = nullptr;
    };

    // The slot holding `id`, or the free one where it belongs.
    std::size_t IndexOf(std::int64_t id) const
    {
        // The mask works as a modulo because Rehash makes the capacity a power of two. Callers
        // make sure that the table is not empty: with no slots the mask would wrap round and the
        // probe would read outside the vector.
        const std::size_t mask = slots_.size() - 1;
        std::uint64_t hash = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
        // The mask keeps only the low bits, so higher bits of the product are folded into them
        // first. Ids that differ mainly in their upper bits would otherwise tend to share a slot.
        hash ^= hash >> 29;
        std::size_t index = static_cast<std::size_t>(hash) & mask;
        while (slots_[index].object != nullptr && slots_[index].id != id)
            index = (index + 1) & mask;
        return index;
    }

    void Rehash(std::size_t minimum)
    {
        std::size_t capacity = 16;
        while (capacity < minimum)
            capacity *= 2;
        // The new slots must be in place before the loop, because IndexOf probes slots_. Every
        // object gets a new position, as the mask has changed.
        const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
        for (const Slot& slot : old)
            if (slot.object != nullptr)
                slots_[IndexOf(slot.id)] = slot;
    }

    std::uint64_t Offset(std::int64_t id) const
    {
        return static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(denseFirst_);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::int64_t denseFirst_ = 0;
    std::vector<Object*> dense_;
};

struct AssetDatabase::File
{
    // A parsed file goes from NotLoaded to Loading, and to Loaded when its batch ends. Failed
    // comes from a file that cannot be parsed or whose main object cannot be made, and lasts until
    // an unload sets NotLoaded again.
    enum class State
    {
        NotLoaded,
        Loading,
        Loaded,
        Failed,
    };
    struct PendingObject
    {
        Object* object;
        FlatValue fields;
        // The object's place in "objects"; none for the main object.
        std::optional<std::size_t> entry;
    };

    std::string path;
    std::filesystem::path filePath;
    AssetKind kind;
    // Nothing when the file has no usable GUID; it is then missing from byGuid_ and can be reached
    // by path alone.
    std::optional<Guid> guid;
    State state = State::NotLoaded;

    // Main object first.
    std::vector<std::unique_ptr<Object>> objects;
    // Points into `objects` without owning anything. A template's main object can stand in it
    // under two ids.
    IdTable byId;
    Object* main = nullptr;

    // While the fields wait to be read: a data file's document, a template's.
    std::optional<FlatDocument> data;
    Json document;
    std::vector<PendingObject> pending;
    // Set for templates only, from the creation of their objects until their fields are read.
    // ReadPendingFields takes its presence as the sign that the file is a template.
    std::unique_ptr<HierarchyReader> templateReader;
};

// Same-file ids through the file's table; other files through the database.
class AssetDatabase::FileResolver : public ReferenceResolver
{
public:
    FileResolver(AssetDatabase& database, File& file) : database_(database), file_(file) {}

    // The file's objects are created and entered in byId before any field is read, so a reference
    // may point to an object further down the file, or back to the one that holds it.
    Object* FindLocal(std::int64_t id, std::string& problem) override
    {
        if (Object* found = file_.byId.Find(id))
            return found;
        problem = "no object with id " + std::to_string(id) + " in this file";
        return nullptr;
    }
    Object* FindInAsset(const Guid& guid, std::optional<std::int64_t> id, std::string& problem) override
    {
        return database_.Find(guid, id, problem);
    }

private:
    AssetDatabase& database_;
    File& file_;
};

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root))
{
    std::error_code error;
    // On an error realRoot_ stays empty. IsInsideProject then answers false for any file, so
    // linked files are left out while ordinary ones are still indexed.
    realRoot_ = std::filesystem::canonical(root_, error);
    Scan();
}

bool AssetDatabase::IsInsideProject(const std::filesystem::path& file) const
{
    return !realRoot_.empty() && ResolvesInside(realRoot_, file);
}

// Decides whether a scanned file enters the index and reports the reason when it does not. The
// name is checked first, and the messages print it escaped, so that control characters cannot
// break up the log.
bool AssetDatabase::IsReadableAuthoredFile(const std::filesystem::path& file, const std::string& path) const
{
    // Such names could not go into the index, and would break the lines of every message about them.
    if (!IsValidUtf8(path) || EscapedName(path) != path)
    {
        Log::Warning(EscapedName(path) + ": skipped: the file name is not valid UTF-8 or holds control characters");
        return false;
    }
    if (const std::string why = WhyNotARegularFile(file); !why.empty())
    {
        Log::Error(EscapedName(path) + ": " + why + "; it is not part of the project");
        return false;
    }
    // The scan enters no linked folder, so only a link can lead out of the project.
    std::error_code error;
    if (std::filesystem::is_symlink(file, error) && !IsInsideProject(file))
    {
        Log::Warning(EscapedName(path) + ": not read: the link leads outside the project folder, to " +
                     EscapedName(std::filesystem::weakly_canonical(file, error).string()));
        return false;
    }
    return true;
}

AssetDatabase::~AssetDatabase()
{
    // Goes through Release so that the placements and id tables are emptied while the members they
    // belong to still exist.
    UnloadAll();
}

void AssetDatabase::Scan()
{
    std::error_code error;
    if (!std::filesystem::is_directory(root_, error))
    {
        Log::Error(root_.string() + ": the project folder does not exist");
        return;
    }
    auto entry = std::filesystem::recursive_directory_iterator(
        root_, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        // Kept apart from `error`, which ends the loop: a failed check on one hidden entry should
        // not stop the whole scan.
        std::error_code entryError;
        // Hidden folders (version control, editor caches) are not part of the project.
        if (entry->path().filename().string().starts_with('.'))
        {
            // Stops the coming increment from descending into the folder. `continue` alone would
            // skip the folder's own entry but still visit what is inside it.
            if (entry->is_directory(entryError))
                entry.disable_recursion_pending();
            continue;
        }
        const auto kind = KindOfExtension(entry->path().extension());
        if (!kind)
            continue;
        auto file = std::make_unique<File>();
        file->path = entry->path().lexically_relative(root_).generic_string();
        file->filePath = entry->path();
        file->kind = *kind;
        files_.push_back(std::move(file));
    }
    // A failed increment ends the walk early. The files found up to then are still sorted, checked
    // and indexed below.
    if (error)
        Log::Error(root_.string() + ": the project folder cannot be read completely: " + error.message());

    // This order also settles which file keeps a duplicated GUID, the order of paths sharing a
    // resource path and the order of AllAssetPaths, none of which should vary with the disk.
    std::sort(files_.begin(), files_.end(), [](const auto& a, const auto& b) { return a->path < b->path; });
    // Checked in path order, so that the reports come in an order that does not depend on the disk.
    std::erase_if(files_, [this](const auto& file) { return !IsReadableAuthoredFile(file->filePath, file->path); });
    for (const auto& file : files_)
    {
        // Entered before parsing, so a broken file can still be found by path and asked for its
        // kind. Its Failed state makes later loads return at once instead of parsing and reporting
        // it again.
        byPath_.emplace(file->path, file.get());
        if (file->kind != AssetKind::Scene)
            if (std::string resource = ResourcePathOf(file->path); !resource.empty())
                byResourcePath_[resource].push_back(file.get());

        std::string parseError;
        const auto document = ParseFlatDocumentFile(file->filePath.string(), file->path, parseError);
        if (!document)
        {
            Log::Error(parseError);
            file->state = File::State::Failed;
            ++failedFiles_;
            continue;
        }
        if (const auto guid = document->Root().Find("guid"))
            if (const auto text = guid->String())
                file->guid = Guid::Parse(*text);
        if (!file->guid || file->guid->IsEmpty())
        {
            Log::Error(file->path + ": guid: expected the file's GUID text; it can be found by path only");
            file->guid.reset();
            continue;
        }
        // emplace leaves an existing entry alone, so the first path in sorted order keeps the
        // GUID. The later file stays reachable by its path.
        const auto [existing, added] = byGuid_.emplace(*file->guid, file.get());
        if (!added)
            Log::Error("Duplicate GUID " + file->guid->ToString() + " in " + existing->second->path + " and " +
                       file->path + "; the GUID keeps naming " + existing->second->path);
    }
}

AssetDatabase::File* AssetDatabase::FileAtPath(std::string_view assetPath) const
{
    const auto found = byPath_.find(assetPath);
    return found == byPath_.end() ? nullptr : found->second;
}

AssetDatabase::File* AssetDatabase::FileOfGuid(const Guid& guid) const
{
    const auto found = byGuid_.find(guid);
    return found == byGuid_.end() ? nullptr : found->second;
}

Object* AssetDatabase::LoadByGuid(const Guid& guid)
{
    File* file = FileOfGuid(guid);
    if (file == nullptr || file->kind == AssetKind::Scene)
        return nullptr;
    // The batch is destroyed after the return value is formed but before the caller gets it. When
    // this is the outermost batch, the caller therefore receives an object with its fields read
    // and OnAfterLoad run; inside another batch both may still be to come.
    LoadBatch batch(*this);
    return Load(*file) ? file->main : nullptr;
}

Object* AssetDatabase::LoadAtPath(std::string_view assetPath)
{
    File* file = FileAtPath(assetPath);
    if (file == nullptr || file->kind == AssetKind::Scene)
        return nullptr;
    LoadBatch batch(*this);
    return Load(*file) ? file->main : nullptr;
}

std::vector<Object*> AssetDatabase::LoadAllAtPath(std::string_view assetPath)
{
    std::vector<Object*> result;
    if (LoadAtPath(assetPath) == nullptr)
        return result;
    // The path is known to be indexed here, because LoadAtPath returned an object for it. The main
    // object comes first in the result.
    for (const auto& object : FileAtPath(assetPath)->objects)
        result.push_back(object.get());
    return result;
}

std::vector<std::string> AssetDatabase::AllAssetPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(files_.size());
    for (const auto& file : files_)
        paths.push_back(file->path);
    return paths;
}

std::vector<std::string> AssetDatabase::PathsAtResourcePath(std::string_view resourcePath) const
{
    std::vector<std::string> paths;
    // Several files can share a resource path, since the extension is not part of it:
    // "Assets/Resources/door.asset" and "Assets/Resources/door.template" both answer to "door".
    if (const auto found = byResourcePath_.find(resourcePath); found != byResourcePath_.end())
        for (const File* file : found->second)
            paths.push_back(file->path);
    return paths;
}

std::string AssetDatabase::ResourcePathOf(std::string_view assetPath)
{
    if (!assetPath.starts_with(ResourcesFolder))
        return {};
    std::string_view rest = assetPath.substr(ResourcesFolder.size());
    const auto slash = rest.rfind('/');
    const auto dot = rest.rfind('.');
    // A dot counts as the start of an extension only after the last slash.
    // "Assets/Resources/ui.v2/menu.asset" gives "ui.v2/menu", and a dot in a folder name alone
    // cuts nothing off.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        rest = rest.substr(0, dot);
    return std::string(rest);
}

std::string AssetDatabase::PathOfGuid(const Guid& guid) const
{
    const File* file = FileOfGuid(guid);
    return file ? file->path : std::string();
}

// Nothing is returned both for a path that is not indexed and for a file without a usable GUID.
std::optional<Guid> AssetDatabase::GuidAtPath(std::string_view assetPath) const
{
    const File* file = FileAtPath(assetPath);
    return file ? file->guid : std::nullopt;
}

std::optional<AssetKind> AssetDatabase::KindAtPath(std::string_view assetPath) const
{
    const File* file = FileAtPath(assetPath);
    return file ? std::optional<AssetKind>(file->kind) : std::nullopt;
}

std::filesystem::path AssetDatabase::FilePathOf(std::string_view assetPath) const
{
    const File* file = FileAtPath(assetPath);
    // A path the scan did not index is joined to root_, with no check that a file is there.
    return file ? file->filePath : root_ / std::filesystem::path(assetPath);
}

std::optional<AssetLocation> AssetDatabase::LocationOf(const Object& object) const
{
    const auto found = placements_.find(&object);
    // A location needs a GUID and an id to refer back to. Template components without an id have a
    // placement but no location; MainObjectOf still finds the template they belong to.
    if (found == placements_.end() || !found->second.id || !found->second.file->guid)
        return std::nullopt;
    const File& file = *found->second.file;
    return AssetLocation{*file.guid, *found->second.id, file.main == &object};
}

Object* AssetDatabase::MainObjectOf(const Object& object) const
{
    const auto found = placements_.find(&object);
    return found == placements_.end() ? nullptr : found->second.file->main;
}

// Resolves a reference into another file, loading it if needed. Without an id the main object is
// meant. `problem` is filled in when null is returned for an unknown GUID, a scene, a failed load
// or a missing id.
Object* AssetDatabase::Find(const Guid& guid, std::optional<std::int64_t> id, std::string& problem)
{
    File* file = FileOfGuid(guid);
    if (file == nullptr)
    {
        problem = "no file of the project has the GUID " + guid.ToString();
        return nullptr;
    }
    if (file->kind == AssetKind::Scene)
    {
        problem = "the GUID " + guid.ToString() + " names the scene " + file->path + ", which is not an object";
        return nullptr;
    }
    LoadBatch batch(*this);
    if (!Load(*file))
    {
        problem = "the asset " + file->path + " cannot be loaded";
        return nullptr;
    }
    if (!id)
        return file->main;
    Object* found = file->byId.Find(*id);
    if (found == nullptr)
        problem = "no object with id " + std::to_string(*id) + " in " + file->path;
    return found;
}

bool AssetDatabase::Load(File& file)
{
    switch (file.state)
    {
    // A file still loading counts as success, which is what ends circular references: when A
    // refers to B and B back to A, B receives A's existing object although A's fields are not
    // finished.
    case File::State::Loading:
    case File::State::Loaded:
        return true;
    case File::State::Failed:
        return false;
    case File::State::NotLoaded:
        break;
    }
    if (BeginLoad(file))
        return true;
    // Drops the objects made before the failure. The file has not joined the batch queues at this
    // point, so nothing there is left pointing to them.
    Release(file);
    file.state = File::State::Failed;
    ++failedFiles_;
    return false;
}

// Needs an open LoadBatch, since the batch's end is what reads the fields queued here. A false
// return leaves partial contents behind for Load to release.
bool AssetDatabase::BeginLoad(File& file)
{
    std::string error;
    bool parsed = false;
    if (file.kind == AssetKind::Template)
    {
        auto document = ParseDocumentFile(file.filePath.string(), file.path, error);
        if ((parsed = document.has_value()))
            file.document = std::move(*document);
    }
    else
    {
        file.data = ParseFlatDocumentFile(file.filePath.string(), file.path, error);
        parsed = file.data.has_value();
    }
    if (!parsed)
    {
        Log::Error(error);
        return false;
    }
    file.state = File::State::Loading;
    const bool created = file.kind == AssetKind::Template ? CreateTemplateObjects(file, file.document)
                                                          : CreateDataObjects(file, file.data->Root());
    if (!created)
        return false;
    // The file's ids are complete now and lookups begin with the first field read, so this is the
    // moment to build the plain array.
    file.byId.Compact();
    pendingFields_.push_back(&file);
    loadedInBatch_.push_back(&file);
    return true;
}

namespace
{
// An object of a data file: its type must be a registered, creatable type that is not part of a
// scene. Null (reported) otherwise.
std::unique_ptr<Object> CreateStoredObject(const FlatValue& entry, std::string defaultName, ReadContext& context)
{
    const auto typeName = entry.Find("type");
    if (!typeName || !typeName->IsString())
    {
        context.Error("expected a \"type\" with the object's full type name");
        return nullptr;
    }
    ReadContext::Scope scope(context, "type");
    const std::string_view name = *typeName->String();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (type == nullptr)
    {
        context.Error("unknown type '" + std::string(name) + "'; the object is skipped");
        return nullptr;
    }
    if (Component::StaticType().IsAssignableFrom(*type) || SceneObject::StaticType().IsAssignableFrom(*type))
    {
        context.Error("'" + std::string(name) +
                      "' belongs in a scene or template, not in an asset file; the object is skipped");
        return nullptr;
    }
    if (type->IsAbstract() || !type->CanCreate())
    {
        context.Error("the type '" + std::string(name) + "' cannot be created; the object is skipped");
        return nullptr;
    }
    std::unique_ptr<Object> object;
    try
    {
        // An exception from a type's creation becomes a report. For an entry of "objects" the rest
        // of the file still loads; for the main object the file fails.
        object = type->Create();
    }
    catch (const std::exception& error)
    {
        context.Error("creating '" + std::string(name) + "' failed: " + error.what());
        return nullptr;
    }
    if (const auto stored = entry.Find("name"))
    {
        ReadContext::Scope nameScope(context, "name");
        FlatFieldCodec<std::string>::Read(defaultName, *stored, context);
    }
    object->SetName(std::move(defaultName));
    return object;
}

// Frees a parsed document from the leaves up. Json's own teardown first moves every value of the
// tree onto a stack of its own; emptying each container after its children does the same work in
// one pass. The depth is bounded by the parser.
void ReleaseDocument(Json& value)
{
    if (value.is_object())
    {
        auto& members = value.get_ref<Json::object_t&>();
        for (auto& member : members)
            ReleaseDocument(member.second);
        members.clear();
    }
    else if (value.is_array())
    {
        auto& elements = value.get_ref<Json::array_t&>();
        for (Json& element : elements)
            ReleaseDocument(element);
        elements.clear();
    }
    // Replaces the value itself with null. Containers are already empty by now, so this has no
    // subtree left to walk, and for a string it frees the text.
    value = Json();
}

// A missing id gives nothing without a report, because the callers differ: a main object falls
// back to 0, while an entry of "objects" is reported and skipped. A value that is not a plain
// integer goes to the general reader, which accepts the full 64-bit range.
std::optional<std::int64_t> ReadId(const FlatValue& entry, ReadContext& context)
{
    const auto id = entry.Find("id");
    if (!id)
        return std::nullopt;
    if (const auto plain = id->Int64())
        return plain;
    ReadContext::Scope scope(context, "id");
    return Detail::ReadSigned(id->ToJson(), std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), context);
}
} // namespace

bool AssetDatabase::CreateDataObjects(File& file, const FlatValue& document)
{
    ReadContext context(file.path, nullptr);
    if (!document.IsObject())
    {
        context.Error("expected an object at the top of the file, found " + std::string(DescribeJsonKind(document)));
        return false;
    }
    WarnUnknownKeys(document, {"guid", "type", "name", "id", "fields", "objects"}, context, "an asset file");
    auto main = CreateStoredObject(document, FileStem(file.path), context);
    if (!main)
        return false;
    const std::int64_t mainId = ReadId(document, context).value_or(0);
    // Registered ahead of the entries, so an entry that repeats the main object's id is the one
    // rejected as a duplicate.
    Register(file, mainId, *main, true);
    if (const auto fields = document.Find("fields"))
        file.pending.push_back({main.get(), *fields, std::nullopt});
    file.objects.push_back(std::move(main));

    const auto objects = document.Find("objects");
    if (!objects)
        return true;
    ReadContext::Scope objectsScope(context, "objects");
    if (!objects->IsArray())
    {
        context.Error("expected an array of objects, found " + std::string(DescribeJsonKind(*objects)));
        // From here on the main object exists, so faults in "objects" cost only the entries
        // concerned and the file still loads.
        return true;
    }
    // One more than the entries, for the main object already registered. Entries that are skipped
    // leave some of the space unused.
    file.byId.Reserve(objects->Size() + 1);
    placements_.reserve(placements_.size() + objects->Size());
    file.pending.reserve(objects->Size() + 1);
    file.objects.reserve(objects->Size() + 1);
    for (std::size_t i = 0; i < objects->Size(); ++i)
    {
        ReadContext::Scope entryScope(context, i);
        const FlatValue entry = (*objects)[i];
        if (!entry.IsObject())
        {
            context.Error("expected an object, found " + std::string(DescribeJsonKind(entry)));
            continue;
        }
        WarnUnknownKeys(entry, {"id", "type", "name", "fields"}, context, "an object");
        const auto id = ReadId(entry, context);
        if (!id)
        {
            context.Error("expected an integer \"id\", unique in the file; the object is skipped");
            continue;
        }
        if (file.byId.Contains(*id))
        {
            ReadContext::Scope idScope(context, "id");
            context.Error("the id " + std::to_string(*id) + " is already used in the file; the object is skipped");
            continue;
        }
        auto object = CreateStoredObject(entry, std::string(), context);
        if (!object)
            continue;
        Register(file, *id, *object, false);
        // Keeps the position in the array, not a count of created objects, so that later messages
        // name the right entry even after skipped ones.
        if (const auto fields = entry.Find("fields"))
            file.pending.push_back({object.get(), *fields, i});
        file.objects.push_back(std::move(object));
    }
    return true;
}

bool AssetDatabase::CreateTemplateObjects(File& file, const Json& document)
{
    ReadContext context(file.path, nullptr);
    if (!document.is_object())
    {
        context.Error("expected an object at the top of the file, found " + std::string(DescribeJsonKind(document)));
        return false;
    }
    WarnUnknownKeys(document, {"guid", "root"}, context, "a template file");
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object())
    {
        context.Error("expected the template's \"root\" scene object");
        return false;
    }
    auto objectTemplate = std::make_unique<ObjectTemplate>();
    objectTemplate->SetName(root->contains("name") && (*root)["name"].is_string() ? (*root)["name"].get<std::string>()
                                                                                  : FileStem(file.path));
    Register(file, 0, *objectTemplate, true);
    // The root's own id also leads to the template, so a reference to that id finds the template
    // itself. The loop over Ids() then leaves this id alone, as it does id 0.
    if (const auto rootId = root->find("id"); rootId != root->end() && rootId->is_number_integer())
        file.byId.Emplace(rootId->get<std::int64_t>(), *objectTemplate);
    file.objects.push_back(std::move(objectTemplate));

    file.templateReader = std::make_unique<HierarchyReader>(file.path, this);
    std::vector<std::unique_ptr<Component>> prototypes;
    {
        ReadContext::Scope scope(file.templateReader->Context(), "root");
        prototypes = file.templateReader->CreatePrototypes(*root);
    }
    for (const auto& [id, object] : file.templateReader->Ids())
        if (!file.byId.Contains(id))
            Register(file, id, *object, false);
    for (auto& prototype : prototypes)
    {
        // try_emplace keeps the placement, id included, of a component registered just above.
        // Components without an id get one that names the file only.
        placements_.try_emplace(prototype.get(), Placement{&file, std::nullopt});
        file.objects.push_back(std::move(prototype));
    }
    return true;
}

void AssetDatabase::Register(File& file, std::int64_t id, Object& object, bool isMain)
{
    file.byId.Emplace(id, object);
    placements_[&object] = {&file, id};
    if (isMain)
        file.main = &object;
}

void AssetDatabase::ReadPendingFields()
{
    // Reading a file's fields may start loading more files: they join the end of the queue.
    for (std::size_t i = 0; i < pendingFields_.size(); ++i)
    {
        File& file = *pendingFields_[i];
        if (file.templateReader)
        {
            file.templateReader->ReadFields();
            const Json& root = file.document["root"];
            const auto components = root.find("components");
            // A root with three components gives 4; one whose "components" is missing or is not an
            // array gives 1.
            const std::size_t rootCount =
                1 + (components != root.end() && components->is_array() ? components->size() : 0);
            // The cast holds because a template reader is created only after an ObjectTemplate has
            // been registered as the file's main object.
            auto& objectTemplate = static_cast<ObjectTemplate&>(*file.main);
            objectTemplate.SetStored(file.path, root, file.templateReader->Components(), rootCount);
            file.templateReader.reset();
        }
        else
        {
            FileResolver resolver(*this, file);
            ReadContext context(file.path, &resolver);
            for (const File::PendingObject& pending : file.pending)
            {
                // Optional, since the main object's fields do not lie under "objects". The scopes
                // end in reverse order of declaration, taking the context back to the top of the
                // file before the next object.
                std::optional<ReadContext::Scope> objectsScope;
                std::optional<ReadContext::Scope> entryScope;
                if (pending.entry)
                {
                    objectsScope.emplace(context, "objects");
                    entryScope.emplace(context, *pending.entry);
                }
                ReadContext::Scope fieldsScope(context, "fields");
                ReadObjectFields(*pending.object, pending.fields, context);
            }
        }
        file.pending.clear();
        file.data.reset();
        ReleaseDocument(file.document);
    }
    pendingFields_.clear();
}

// Marks the files Loaded and empties loadedInBatch_ before any after-load step runs. A step that
// loads something then starts a batch of its own instead of adding to this one.
void AssetDatabase::EndBatch(std::vector<Object*> extra)
{
    std::vector<Object*> loaded;
    for (File* file : loadedInBatch_)
    {
        file->state = File::State::Loaded;
        for (const auto& object : file->objects)
            loaded.push_back(object.get());
    }
    loadedInBatch_.clear();
    loaded.insert(loaded.end(), extra.begin(), extra.end());
    RunAfterLoad(loaded);
}

AssetDatabase::LoadBatch::LoadBatch(AssetDatabase& database) : database_(database)
{
    database_.batchDepth_++;
}

AssetDatabase::LoadBatch::~LoadBatch()
{
    // Loads started while the fields are read join this batch: the depth stays above zero.
    if (database_.batchDepth_ == 1)
        database_.ReadPendingFields();
    // A batch nested in another only lowers the count, for example from 2 to 1. The outermost one
    // reaches 0 after the fields are read, and extraLoaded_ is emptied as it is handed over, so
    // later batches do not run those objects again.
    if (--database_.batchDepth_ == 0)
        database_.EndBatch(std::exchange(database_.extraLoaded_, {}));
}

// Adds objects that are not taken from this batch's files. Their after-load steps run when the
// outermost batch ends, after those of the files' objects.
void AssetDatabase::LoadBatch::AddLoaded(std::span<Object* const> objects)
{
    database_.extraLoaded_.insert(database_.extraLoaded_.end(), objects.begin(), objects.end());
}

void AssetDatabase::Release(File& file)
{
    for (const auto& object : file.objects)
    {
        // The placements are keyed by address, so they go before the objects are freed; a new
        // object at the same address would otherwise appear to belong to this file.
        placements_.erase(object.get());
    }
    file.objects.clear();
    file.byId.Clear();
    file.main = nullptr;
    file.data.reset();
    file.document = Json();
    file.pending.clear();
    file.templateReader.reset();
}

void AssetDatabase::Unload(std::string_view assetPath)
{
    if (File* file = FileAtPath(assetPath))
    {
        Release(*file);
        // Also clears Failed, so the next load parses the file again.
        file->state = File::State::NotLoaded;
    }
}

void AssetDatabase::UnloadAll()
{
    for (const auto& file : files_)
        if (file->state != File::State::NotLoaded)
        {
            Release(*file);
            file->state = File::State::NotLoaded;
        }
}

// Runs the steps in list order. An exception from one object is logged and the remaining objects
// still get theirs.
void RunAfterLoad(std::span<Object* const> objects)
{
    // Handles: an after-load step may destroy or unload objects later in the list.
    std::vector<Ref<Object>> handles(objects.begin(), objects.end());
    for (const Ref<Object>& handle : handles)
        if (Object* object = handle.GetIfPresent())
            try
            {
                object->OnAfterLoad();
            }
            catch (const std::exception& error)
            {
                Log::Error("OnAfterLoad of " + object->ToString() + " failed: " + error.what(), object);
            }
}

} // namespace Engine
