/*
 * Turns live objects back into JSON text and replaces their files on disk. Save takes one text per
 * document, either the given one or the one Render builds, and writes changed texts to temporary
 * files before renaming them into place. Render reads the file as it stands, settles the GUID and
 * a map from object to id, then lays each object's fields over its stored entry through Entry,
 * FieldsOf and Merge. That id map has to be complete before the first field is written, because
 * FileReferences looks up reference targets in it. Ids handed to new objects live in a
 * process-wide table, so one Render depends on those before it.
 */
#include "editor/AssetFileWriter.h"

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/Guid.h"
#include "platform/serialization/Serialization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace Tarn::Plotweaver::Graph
{

namespace
{
using Ordered = nlohmann::ordered_json;

// The file is kept beside the id because an id has meaning only within one file; lookups compare
// the GUID before using it.
struct AssignedId
{
    Engine::Guid file;
    std::int64_t id;
};

// Ids given to objects made after their file was loaded: the database does not know them.
std::unordered_map<Engine::Ref<Engine::Object>, AssignedId>& AssignedIds()
{
    // Entries are not erased when their object is destroyed. Render relies on that: a key that
    // tests false still tells which id the dead object had, so its stored entry can be dropped.
    static std::unordered_map<Engine::Ref<Engine::Object>, AssignedId> ids;
    return ids;
}

// False when either side is not a string or does not parse as a GUID, so ordinary strings are left
// to the plain comparison in Merge.
bool SameGuidText(const Ordered& a, const Ordered& b)
{
    if (!a.is_string() || !b.is_string())
        return false;
    const auto first = Engine::Guid::Parse(a.get_ref<const std::string&>());
    const auto second = Engine::Guid::Parse(b.get_ref<const std::string&>());
    return first && second && *first == *second;
}

// `now` laid over `old`: old keys keep their order (and unknown ones their values), equal values
// their stored spelling; new keys follow in `now`'s order.
Ordered Merge(const Ordered& old, const Ordered& now)
{
    // JSON numbers compare by value across integer and float, so a stored 1 survives a field that
    // now writes 1.0.
    if (old == now || SameGuidText(old, now))
        return old;
    if (old.is_object() && now.is_object())
    {
        Ordered result = Ordered::object();
        for (auto entry = old.begin(); entry != old.end(); ++entry)
        {
            const auto match = now.find(entry.key());
            // A key missing from the new value is kept, not deleted, so removal of a key cannot be
            // expressed through Merge; nested objects follow the same rule.
            result[entry.key()] = match != now.end() ? Merge(entry.value(), *match) : entry.value();
        }
        for (auto entry = now.begin(); entry != now.end(); ++entry)
            if (!old.contains(entry.key()))
                result[entry.key()] = entry.value();
        return result;
    }
    if (old.is_array() && now.is_array())
    {
        // Arrays take the new length and are matched by index, not by content. Stored [1, 2, 3]
        // with new [1.0, 5] gives [1, 5]: the first keeps its spelling, the second is replaced,
        // the third goes.
        Ordered result = Ordered::array();
        for (std::size_t i = 0; i < now.size(); ++i)
            result.push_back(i < old.size() ? Merge(old[i], now[i]) : now[i]);
        return result;
    }
    return now;
}

// Nothing when the entry is no object or its id is missing or not an integer; Render then copies
// such an entry through unchanged.
std::optional<std::int64_t> EntryId(const Ordered& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_number_integer())
        return std::nullopt;
    return id->get<std::int64_t>();
}

// Names the targets of references: objects of the file being written by id, other assets by GUID.
class FileReferences final : public Engine::ReferenceWriter
{
public:
    // Both arguments are held by reference, so the id map must outlive this writer.
    FileReferences(Engine::AssetDatabase& assets, const std::unordered_map<const Engine::Object*, std::int64_t>& local)
        : assets_(assets), local_(local)
    {
    }

    Engine::Json Reference(const Engine::Object& target) override
    {
        // The map of the file being written is asked first, so a target inside it gets a bare id,
        // such as {"id": 3}, even when the database also knows it under a GUID.
        if (const auto found = local_.find(&target); found != local_.end())
            return Engine::Json{{"id", found->second}};
        if (const auto location = assets_.LocationOf(target))
        {
            if (location->IsMain)
                return Engine::Json{{"guid", location->File.ToString()}};
            return Engine::Json{{"guid", location->File.ToString()}, {"id", location->Id}};
        }
        // Reached for an object made and saved in this process that the database cannot place. The
        // cast only builds a key for the lookup; the object is not changed.
        if (const auto assigned = AssignedIds().find(Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(&target)));
            assigned != AssignedIds().end())
            return Engine::Json{{"guid", assigned->second.file.ToString()}, {"id", assigned->second.id}};
        Engine::Log::Warning("A reference to " + target.ToString() +
                             ", which is stored in no file, is written as null");
        return nullptr;
    }

private:
    Engine::AssetDatabase& assets_;
    const std::unordered_map<const Engine::Object*, std::int64_t>& local_;
};

// The field values of a new instance of the type, by field name; empty when it cannot be made.
const std::unordered_map<std::string, Engine::Json>& DefaultFields(const Engine::TypeInfo& type)
{
    static std::unordered_map<const Engine::TypeInfo*, std::unordered_map<std::string, Engine::Json>> cache;
    // The empty entry is inserted before the type is tried, so a type that cannot be created is
    // looked at once and stays empty. References into an unordered_map survive later insertions,
    // which makes the returned one safe to hold.
    const auto [entry, added] = cache.try_emplace(&type);
    if (added && type.CanCreate())
    {
        const std::unique_ptr<Engine::Object> fresh = type.Create();
        Engine::WriteContext context(nullptr);
        for (const Engine::FieldInfo* field : type.AllFields())
            entry->second.emplace(field->Name, field->Write(*fresh, context));
    }
    return entry->second;
}

// The object's persisted fields in their declared order. A field the stored entry leaves out stays
// out while it holds its default, which is what reading the entry gave it.
Ordered FieldsOf(Engine::Object& object, const Ordered& stored, Engine::WriteContext& context)
{
    // The hook must run before the fields are read, so that whatever it changes in the object is
    // part of what is written.
    object.OnBeforeSave();
    const auto& defaults = DefaultFields(object.GetType());
    Ordered fields = Ordered::object();
    for (const Engine::FieldInfo* field : object.GetType().AllFields())
    {
        Engine::Json value = field->Write(object, context);
        const bool storedThere = stored.contains(field->Name) ||
                                 std::any_of(field->Aliases.begin(), field->Aliases.end(),
                                             [&](const std::string& alias) { return stored.contains(alias); });
        // With stored fields {"a": 1}, a field b still at its default is skipped, while b with
        // another value is added. An object without stored fields gets every field, and so does a
        // field whose default is unknown. An alias counts as stored.
        if (!stored.is_null() && !storedThere)
            if (const auto fallback = defaults.find(field->Name);
                fallback != defaults.end() && fallback->second == value)
                continue;
        fields[field->Name] = Ordered(std::move(value));
    }
    return fields;
}

// The stored entry of an object, updated: its type, name and fields.
Ordered Entry(const Ordered& old, Engine::Object& object, Engine::WriteContext& context, std::string_view defaultName)
{
    Ordered now = old.is_object() ? old : Ordered::object();
    now["type"] = object.GetType().FullName();
    // An unstored name equal to the default is left out. For the main object the default is the
    // file's stem, so Intro.asset holding an object named Intro gains no name key; for sub-objects
    // it is the empty string.
    if (old.contains("name") || object.Name() != defaultName)
        now["name"] = object.Name();
    // A null value marks the absence of stored fields, which FieldsOf tells apart from an empty
    // object: null writes everything, {} still leaves defaults out.
    const Ordered stored = old.contains("fields") && old["fields"].is_object() ? old["fields"] : Ordered();
    const Ordered fields = FieldsOf(object, stored, context);
    now["fields"] = stored.is_object() ? Merge(stored, fields) : fields;
    return now;
}

bool WriteBeside(const std::filesystem::path& file, const std::string& text, std::filesystem::path& temporary)
{
    // The path is set before the file is opened, so the caller can remove a partly written file
    // after a failure. Staying in the target's folder keeps the later rename on one file system.
    temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer; testing the stream only afterwards also catches errors that show
    // up at that point, such as a full disk.
    out.close();
    return static_cast<bool>(out);
}
} // namespace

std::optional<std::string> AssetFileWriter::Render(const Document& document, std::string& problem)
{
    if (document.main == nullptr)
    {
        problem = document.assetPath + ": nothing to write";
        return std::nullopt;
    }
    const std::filesystem::path filePath = assets_.Root() / document.assetPath;
    Ordered old;
    std::string oldText;
    std::error_code exists;
    if (std::filesystem::exists(filePath, exists))
    {
        std::ifstream in(filePath, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        oldText = buffer.str();
        // With exceptions turned off, malformed text gives a discarded value. An empty file counts
        // as malformed too, so it is refused rather than replaced. For a missing file the value
        // stays null and the lookups below find nothing.
        old = Ordered::parse(oldText, nullptr, false);
        if (old.is_discarded() || !old.is_object())
        {
            problem = document.assetPath + ": not overwritten: the file there is not a readable asset";
            return std::nullopt;
        }
    }

    // The file's GUID: as stored, else as scanned, else a new one.
    Engine::Guid fileGuid;
    if (const auto stored = old.find("guid"); stored != old.end() && stored->is_string())
        fileGuid = Engine::Guid::Parse(stored->get_ref<const std::string&>()).value_or(Engine::Guid());
    if (fileGuid.IsEmpty())
        fileGuid = assets_.GuidAtPath(document.assetPath).value_or(Engine::Guid::NewGuid());

    // Ids: the main object's as stored, loaded objects' from the database, new ones after the highest.
    std::unordered_map<const Engine::Object*, std::int64_t> local;
    const std::int64_t mainId = old.contains("id") && old["id"].is_number_integer() ? old["id"].get<std::int64_t>() : 0;
    local[document.main] = mainId;
    std::int64_t highest = mainId;
    const Ordered oldObjects = old.contains("objects") && old["objects"].is_array() ? old["objects"] : Ordered::array();
    // Entries without a usable id do not count. With a main id of 0 and entries 3 and 7, the next
    // new object gets 8.
    for (const Ordered& entry : oldObjects)
        highest = std::max(highest, EntryId(entry).value_or(highest));

    std::unordered_map<std::int64_t, Engine::Object*> loaded;
    // The database's objects are taken only if it places the main object in this very file.
    // Otherwise the map stays empty, and stored entries not matched by an added object or a
    // dropped id are copied as they are.
    if (const auto location = assets_.LocationOf(*document.main); location && location->File == fileGuid)
        for (Engine::Object* object : assets_.LoadAllAtPath(document.assetPath))
            if (object != document.main)
                if (const auto at = assets_.LocationOf(*object))
                    loaded[at->Id] = object;
    const auto isLeft = [&document](const Engine::Object* object)
    { return std::find(document.left.begin(), document.left.end(), object) != document.left.end(); };
    std::unordered_set<std::int64_t> leftIds;
    // Left objects that were loaded are recognised later by pointer. Those added in this process
    // are not among the loaded ones, so their entries can be found only by the assigned id.
    for (const Engine::Object* object : document.left)
        if (const auto found = AssignedIds().find(Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(object)));
            found != AssignedIds().end() && found->second.file == fileGuid)
            leftIds.insert(found->second.id);
    std::vector<Engine::Object*> added;
    for (Engine::Object* object : document.added)
    {
        // The main object is already in the map, so this also skips it, as well as an object
        // listed twice.
        if (!Engine::IsPresent(object) || local.contains(object) || isLeft(object))
            continue;
        // An object the database already places in this file is handled with the loaded ones and
        // keeps its id from there.
        if (const auto at = assets_.LocationOf(*object); at && at->File == fileGuid)
            continue;
        auto& assigned = AssignedIds();
        const Engine::Ref<Engine::Object> key(object);
        auto found = assigned.find(key);
        // An object remembered for another file gets a fresh id here, and the new pair replaces
        // the old one in the table.
        if (found == assigned.end() || found->second.file != fileGuid)
            found = assigned.insert_or_assign(key, AssignedId{fileGuid, ++highest}).first;
        highest = std::max(highest, found->second.id);
        local[object] = found->second.id;
        added.push_back(object);
    }
    // Destroyed and left objects stay out of the map, so references to them are not written as
    // bare ids into this file.
    for (const auto& [id, object] : loaded)
        if (!object->IsDestroyed() && !isLeft(object))
            local[object] = id;

    FileReferences references(assets_, local);
    Engine::WriteContext context(&references);
    Ordered now = old.is_object() ? old : Ordered::object();
    if (!now.contains("guid"))
        now["guid"] = fileGuid.ToString();
    const std::string stem = std::filesystem::path(document.assetPath).stem().string();
    now = Entry(now, *document.main, context, stem);

    if (!oldObjects.empty() || !added.empty())
    {
        // Objects added since the load and saved before already have their entry.
        std::unordered_map<std::int64_t, Engine::Object*> addedById;
        for (Engine::Object* object : added)
            addedById[local[object]] = object;
        // And those destroyed since are deleted nodes, like loaded ones that were destroyed.
        std::unordered_set<std::int64_t> gone;
        // A destroyed object's key tests false, while its id is still at hand.
        for (const auto& [object, assigned] : AssignedIds())
            if (assigned.file == fileGuid && !object)
                gone.insert(assigned.id);
        Ordered objects = Ordered::array();
        for (const Ordered& entry : oldObjects)
        {
            const auto id = EntryId(entry);
            // An id that belongs to a loaded object is not judged by the assigned table; the check
            // on that object further down decides.
            if (id && ((gone.contains(*id) && !loaded.contains(*id)) || leftIds.contains(*id)))
                continue;
            if (const auto again = id ? addedById.find(*id) : addedById.end(); again != addedById.end())
            {
                objects.push_back(Entry(entry, *again->second, context, ""));
                // Taking it out of the map keeps the last loop from appending the same object a
                // second time.
                addedById.erase(again);
                continue;
            }
            const auto object = id ? loaded.find(*id) : loaded.end();
            // Objects the program never made (an unknown type) stay as stored; deleted ones go.
            if (object == loaded.end())
                objects.push_back(entry);
            else if (!object->second->IsDestroyed() && !isLeft(object->second))
                objects.push_back(Entry(entry, *object->second, context, ""));
        }
        // Loaded objects a save left out and an undo brought back.
        std::unordered_set<std::int64_t> written;
        for (const Ordered& entry : objects)
            if (const auto id = EntryId(entry))
                written.insert(*id);
        std::vector<std::pair<std::int64_t, Engine::Object*>> back;
        for (const auto& [id, object] : loaded)
            if (!written.contains(id) && local.contains(object))
                back.emplace_back(id, object);
        // The map's iteration order is arbitrary; sorting by id makes the text the same from one
        // run to the next.
        std::sort(back.begin(), back.end());
        for (const auto& [id, object] : back)
        {
            Ordered entry = Ordered::object();
            // The id is set first because keys keep insertion order: a new entry reads id, type,
            // an optional name, then fields.
            entry["id"] = id;
            objects.push_back(Entry(entry, *object, context, ""));
        }
        // What remains in the map had no entry in the file. Walking the list instead of the map
        // appends these in the order the caller gave.
        for (Engine::Object* object : added)
            if (addedById.contains(local[object]))
            {
                Ordered entry = Ordered::object();
                entry["id"] = local[object];
                objects.push_back(Entry(entry, *object, context, ""));
            }
        now["objects"] = objects;
    }
    // Equal content returns the text as read, since dumping it again could change indentation and
    // line breaks.
    if (!oldText.empty() && now == old)
        return oldText;
    return now.dump(2) + "\n";
}

bool AssetFileWriter::Save(std::span<const Document> documents, std::string& problem)
{
    struct Pending
    {
        std::filesystem::path file;
        std::filesystem::path temporary;
    };
    std::vector<Pending> pending;
    // Also runs after some renames; a temporary file that has already been moved is simply not
    // found, and the error is ignored.
    const auto discard = [&pending]
    {
        std::error_code ignored;
        for (const Pending& written : pending)
            std::filesystem::remove(written.temporary, ignored);
    };
    for (const Document& document : documents)
    {
        const std::optional<std::string> text = document.text ? document.text : Render(document, problem);
        if (!text)
        {
            discard();
            return false;
        }
        const std::filesystem::path file = assets_.Root() / document.assetPath;
        std::ifstream current(file, std::ios::binary);
        if (current)
        {
            std::ostringstream buffer;
            buffer << current.rdbuf();
            // An identical file is not touched, so its modification time stays and it needs no
            // rename.
            if (buffer.str() == *text)
                continue;
        }
        // A failure here needs no handling of its own: opening the temporary file then fails and
        // is reported below.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        Pending written{file, {}};
        const bool ok = WriteBeside(file, *text, written.temporary);
        // Recorded before the result is checked, so that discard also removes a file whose writing
        // broke off.
        pending.push_back(written);
        if (!ok)
        {
            problem = document.assetPath + ": cannot be written";
            discard();
            return false;
        }
    }
    // Starts only after each changed text is on disk under its temporary name, so a rendering or
    // writing error ends the save before a target is replaced.
    for (const Pending& written : pending)
    {
        std::error_code error;
        std::filesystem::rename(written.temporary, written.file, error);
        if (error)
        {
            problem = written.file.generic_string() + ": cannot be written: " + error.message();
            discard();
            return false;
        }
    }
    return true;
}

} // namespace Tarn::Plotweaver::Graph
