/*
 * Parses JSON documents and moves field values between JSON and objects or records. ParseDocument
 * yields the JSON or an error text; ReadObjectFields and ReadRecordFields hand their part of it to
 * ReadFieldSet, which finds a reader for each key and runs it. The ReadContext passed along holds
 * the path of the value being read, extended by Scope, so a message from deep inside a codec still
 * names its place. Bad field data costs a warning and the remaining fields are still read, while a
 * document that cannot be parsed yields nothing.
 */
#include "platform/Serialization.h"

#include "platform/Guid.h"
#include "platform/Log.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine
{

namespace
{
// Joins file, path and problem, as in "a.scene: objects[2].name: unknown field". At the top of a
// document the path is empty and is left out.
std::string Located(const std::string& fileName, const std::string& path, std::string_view problem)
{
    std::string text = fileName;
    text += ": ";
    if (!path.empty())
    {
        text += path;
        text += ": ";
    }
    text += problem;
    return text;
}

// nlohmann's messages start with "[json.exception.kind.nnn] " and, for parse errors, a position
// that we replace with our own line:column.
std::string Reason(const std::string& what)
{
    std::string text = what;
    if (!text.empty() && text.front() == '[')
        if (auto close = text.find("] "); close != std::string::npos)
            text.erase(0, close + 2);
    if (text.starts_with("parse error"))
        if (auto colon = text.find(": "); colon != std::string::npos)
            text.erase(0, colon + 2);
    return text;
}

// Line and column (both from 1) of the character at `offset`.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n')
        {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}
} // namespace

void ReadContext::Warn(std::string_view problem) const
{
    if (!quiet_)
        Log::Warning(Located(fileName_, path_, problem));
}

void ReadContext::Error(std::string_view problem) const
{
    if (!quiet_)
        Log::Error(Located(fileName_, path_, problem));
}

// length_ takes the path's length before anything is appended, which marks where the added part
// begins. Under "objects[2]" the key "name" gives "objects[2].name"; at the top level no dot is
// added.
ReadContext::Scope::Scope(ReadContext& context, std::string_view key) : context_(context), length_(context.path_.size())
{
    if (!context_.path_.empty())
        context_.path_ += '.';
    context_.path_ += key;
}

// An index follows its array without a dot: "objects" becomes "objects[2]".
ReadContext::Scope::Scope(ReadContext& context, std::size_t index) : context_(context), length_(context.path_.size())
{
    context_.path_ += '[';
    context_.path_ += std::to_string(index);
    context_.path_ += ']';
}

// Whatever goes wrong here, the result is an empty reference, so the field reads as none and
// loading goes on. Null is the ordinary way to store none and gives no warning.
Ref<Object> ReadContext::ReadReference(const Json& json, const TypeInfo* expected)
{
    if (json.is_null())
        return {};
    if (!json.is_object())
    {
        Warn("expected a reference, found " + std::string(DescribeJsonKind(json)));
        return {};
    }

    std::string problem;
    Object* found = nullptr;
    const auto live = json.find("live");
    // `live` is an index into the resolver's list and counts only if the resolver supplies one.
    // Otherwise the key falls through to the branch below, which rejects it as unknown.
    const std::vector<Ref<Object>>* liveObjects = resolver_ ? resolver_->LiveObjects() : nullptr;
    if (live != json.end() && liveObjects != nullptr)
    {
        // An index beyond the list and an entry whose object is gone end alike, with `found` still
        // null.
        if (live->is_number_unsigned() && live->get<std::uint64_t>() < liveObjects->size())
            found = (*liveObjects)[static_cast<std::size_t>(live->get<std::uint64_t>())].GetIfPresent();
        if (found == nullptr)
            problem = "the referenced object no longer exists";
    }
    else
    {
        const auto id = json.find("id");
        const auto guid = json.find("guid");
        // Comparing the count of known keys with the size rejects extra keys: {"id": 5, "x": 1}
        // has one known key but size 2.
        const std::size_t known = (id != json.end() ? 1u : 0u) + (guid != json.end() ? 1u : 0u);
        if (known == 0 || known != json.size())
        {
            Warn("expected a reference: null, {\"id\": n}, {\"guid\": G} or {\"guid\": G, \"id\": n}");
            return {};
        }
        std::optional<std::int64_t> idValue;
        if (id != json.end())
        {
            // The JSON library stores non-negative integers as unsigned, and is_number_integer
            // accepts those as well. The upper bound is needed because 9223372036854775808 fits
            // the unsigned type but would turn negative as a signed id.
            if (!id->is_number_integer() ||
                (id->is_number_unsigned() &&
                 id->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            {
                Warn("expected an integer id in the reference, found " + std::string(DescribeJsonKind(*id)));
                return {};
            }
            idValue = id->get<std::int64_t>();
        }
        std::optional<Guid> guidValue;
        if (guid != json.end())
        {
            if (guid->is_string())
                guidValue = Guid::Parse(guid->get_ref<const std::string&>());
            // Covers both a value that is not text and text that does not parse as a GUID.
            if (!guidValue)
            {
                Warn("expected a GUID text in the reference");
                return {};
            }
        }
        // In the last branch idValue is set: at least one key was present, and it was not the
        // GUID. With a GUID the id is optional and is passed on as it is.
        if (resolver_ == nullptr)
            problem = "references cannot be resolved here";
        else if (guidValue)
            found = resolver_->FindInAsset(*guidValue, idValue, problem);
        else
            found = resolver_->FindLocal(*idValue, problem);
    }

    // A resolver leaves `problem` empty for references it deliberately reads as none.
    if (found == nullptr)
    {
        if (!problem.empty())
            Warn(problem);
        return {};
    }
    // A null `expected` accepts any type. Otherwise the object must be of that type or one derived
    // from it, or the reference is dropped.
    if (expected != nullptr && !expected->IsAssignableFrom(found->GetType()))
    {
        Warn("expected a reference to " + expected->FullName() + ", found " + found->GetType().FullName() + " '" +
             found->Name() + "'");
        return {};
    }
    return Ref<Object>(found);
}

Json WriteContext::WriteReference(const Object* target)
{
    // These cases are stored as JSON null, which ReadReference reads back as none.
    if (target == nullptr || target->IsDestroyed() || writer_ == nullptr)
        return nullptr;
    return writer_->Reference(*target);
}

const RecordField* RecordInfo::FindField(std::string_view name) const
{
    // The first field that matches by name or alias wins, so an alias of an earlier field takes
    // precedence over the name of a later one.
    for (const RecordField& field : fields_)
        if (field.Name == name || std::find(field.Aliases.begin(), field.Aliases.end(), name) != field.Aliases.end())
            return &field;
    return nullptr;
}

namespace
{
// Shared by objects and records: `find` maps a stored name to a reader, or null when unknown.
template <class FindReader>
void ReadFieldSet(const Json& fields, ReadContext& context, std::string_view ownerName, FindReader&& find)
{
    if (!fields.is_object())
    {
        context.Warn("expected an object of fields, found " + std::string(DescribeJsonKind(fields)));
        return;
    }
    // The loop follows the keys in the document, not the fields of the type, so a field the
    // document leaves out keeps its current value.
    for (const auto& [key, value] : fields.items())
    {
        ReadContext::Scope scope(context, key);
        auto read = find(key);
        // A lookup that returned null gives an empty std::function, which tests as false.
        if (!read)
        {
            context.Warn("unknown field of " + std::string(ownerName));
            continue;
        }
        // Codecs report bad shapes themselves; this only keeps a fault in one of them from
        // abandoning the rest of the file.
        try
        {
            read(value, context);
        }
        catch (const std::exception& error)
        {
            context.Warn(std::string("the value could not be read: ") + error.what());
        }
    }
}
} // namespace

void ReadObjectFields(Object& object, const Json& fields, ReadContext& context)
{
    const TypeInfo& type = object.GetType();
    ReadFieldSet(fields, context, type.FullName(),
                 [&](const std::string& key) -> std::function<void(const Json&, ReadContext&)>
                 {
                     const FieldInfo* field = type.FindField(key);
                     if (field == nullptr)
                         return nullptr;
                     return [&object, field](const Json& value, ReadContext& inner)
                     { field->Read(object, value, inner); };
                 });
}

Json WriteObjectFields(Object& object, WriteContext& context)
{
    // Runs before any field is written, so that the object can bring its stored fields up to date
    // first.
    object.OnBeforeSave();
    Json fields = Json::object();
    for (const FieldInfo* field : object.GetType().AllFields())
        fields[field->Name] = field->Write(object, context);
    return fields;
}

// `record` is untyped and must point to the kind of record that `info` describes, as nothing here
// can check it.
void ReadRecordFields(void* record, const RecordInfo& info, const Json& fields, ReadContext& context)
{
    ReadFieldSet(fields, context, "the record",
                 [&](const std::string& key) -> std::function<void(const Json&, ReadContext&)>
                 {
                     const RecordField* field = info.FindField(key);
                     if (field == nullptr)
                         return nullptr;
                     return [record, field](const Json& value, ReadContext& inner)
                     { field->Read(record, value, inner); };
                 });
}

Json WriteRecordFields(const void* record, const RecordInfo& info, WriteContext& context)
{
    Json fields = Json::object();
    // Values are written under the field's own name, so one that was read through an alias moves
    // to the current name when saved.
    for (const RecordField& field : info.Fields())
        fields[field.Name] = field.Write(record, context);
    return fields;
}

namespace
{
// The offset of the first bracket that opens a level deeper than MaxDocumentDepth, if any. A scan
// before parsing keeps the parser's own recursion bounded without slowing it down with a callback.
std::optional<std::size_t> FindTooDeep(std::string_view text)
{
    // Counts the brackets open at this point. A bracket that brings the count to exactly
    // MaxDocumentDepth is allowed, and the next one inside it is reported. Unmatched closing
    // brackets are left for the parser to reject.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Brackets inside strings do not nest. Skipping the character after a backslash keeps an
        // escaped quote from ending the string early.
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > MaxDocumentDepth)
                return i;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return std::nullopt;
}
} // namespace

// `error` is written only on failure, when the result is empty.
std::optional<Json> ParseDocument(std::string_view text, std::string_view fileName, std::string& error)
{
    if (const auto tooDeep = FindTooDeep(text))
    {
        const auto [line, column] = LineAndColumn(text, *tooDeep);
        error = std::string(fileName) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": nesting deeper than " + std::to_string(MaxDocumentDepth) + " levels";
        return std::nullopt;
    }
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::parse_error& parseError)
    {
        // `byte` counts the characters read up to and including the offending one.
        const std::size_t offset = parseError.byte > 0 ? parseError.byte - 1 : 0;
        // The library counts bytes from 1, so byte 5 is offset 4; a count of 0 is kept at 0
        // instead of wrapping round.
        const auto [line, column] = LineAndColumn(text, offset);
        error = std::string(fileName) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                Reason(parseError.what());
    }
    catch (const Json::exception& otherError)
    {
        // These exceptions carry no byte position, so the message names just the file.
        error = std::string(fileName) + ": " + Reason(otherError.what());
    }
    return std::nullopt;
}

std::optional<Json> ParseDocumentFile(const std::string& filePath, std::string_view fileName, std::string& error)
{
    // `filePath` is what gets opened, while `fileName` appears only in messages. Binary mode keeps
    // the bytes as stored.
    std::ifstream stream(filePath, std::ios::binary);
    if (!stream)
    {
        error = std::string(fileName) + ": the file cannot be read";
        return std::nullopt;
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return ParseDocument(content.str(), fileName, error);
}

void WarnUnknownKeys(const Json& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what)
{
    // Callers check first that `holder` is an object, since items() on an array would yield its
    // indices as keys. Unknown keys are reported and otherwise ignored.
    for (const auto& [key, unused] : holder.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
        {
            ReadContext::Scope scope(context, key);
            context.Warn("unknown key of " + std::string(what));
        }
}

std::string_view DescribeJsonKind(const Json& json)
{
    switch (json.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    // The three number kinds share one description, so an id of 1.5 is reported as "found a
    // number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // Reached by the library's remaining kinds, binary and discarded values, which plain JSON text
    // does not produce.
    default:
        return "an unsupported value";
    }
}

} // namespace Engine
