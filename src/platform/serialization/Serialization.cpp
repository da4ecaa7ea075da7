/*
 * Turns JSON text into documents, and documents into the fields of objects and records and back. A
 * parse tries the flat parser first and falls back to the general one, which either accepts the
 * text or says where it is wrong. Field reading is driven by the stored keys: one shared template
 * looks up each key, lets the field read its value and keeps going after a bad one. ReadContext
 * carries the file name and the current path, so that a warning raised deep inside names its
 * place, and it turns stored references into objects through a resolver. Writing follows the
 * declared fields instead.
 */
#include "platform/serialization/Serialization.h"

#include "platform/core/Log.h"
#include "platform/serialization/GuardedFiles.h"
#include "platform/serialization/Guid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace Engine
{

namespace
{
// Gives "file: path: problem", or "file: problem" at the top of the document where the path is
// empty.
std::string Located(const std::string& fileName, const std::string& path, std::string_view problem)
{
    std::string text = EscapedName(fileName);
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

const std::string& ReadContext::Path() const
{
    // Rebuilt on each call into one shared string, so the returned reference shows the new path
    // after the next call. A step with a key is a field and one without is an array index:
    // "items", 2, "name" gives "items[2].name".
    path_.clear();
    for (const Step& step : steps_)
        if (step.key != nullptr)
        {
            if (!path_.empty())
                path_ += '.';
            path_.append(step.key, step.sizeOrIndex);
        }
        else
        {
            path_ += '[';
            path_ += std::to_string(step.sizeOrIndex);
            path_ += ']';
        }
    return path_;
}

void ReadContext::Warn(std::string_view problem) const
{
    // The path is built only when the message will be logged, which keeps quiet reading cheap.
    if (!quiet_)
        Log::Warning(Located(fileName_, Path(), problem));
}

void ReadContext::Error(std::string_view problem) const
{
    if (!quiet_)
        Log::Error(Located(fileName_, Path(), problem));
}

// Reads a stored reference in three stages: live objects first, then the shape of the id and guid
// keys, then the lookup in ResolveReference. A null is a valid empty reference and gives no
// warning; a malformed one warns and also reads as empty, so the caller needs no error path.
Ref<Object> ReadContext::ReadReference(const Json& json, const TypeInfo* expected)
{
    if (json.is_null())
        return {};
    if (!json.is_object())
    {
        Warn("expected a reference, found " + std::string(DescribeJsonKind(json)));
        return {};
    }

    // Only a hierarchy being cloned has live objects; elsewhere "live" is an unknown key like any other.
    const std::vector<Ref<Object>>* liveObjects = resolver_ ? resolver_->LiveObjects() : nullptr;
    const auto live = liveObjects != nullptr ? json.find("live") : json.end();
    if (live != json.end())
    {
        Object* found = nullptr;
        // The value is an index into the live objects. A negative number, one past the end or an
        // object that is gone leaves `found` null and leads to the same message.
        if (live->is_number_unsigned() && live->get<std::uint64_t>() < liveObjects->size())
            found = (*liveObjects)[static_cast<std::size_t>(live->get<std::uint64_t>())].GetIfPresent();
        return Ref<Object>(Checked(found, found == nullptr ? "the referenced object no longer exists" : "", expected));
    }
    const auto id = json.find("id");
    const auto guid = json.find("guid");
    // Counting the known keys and comparing with the size refuses extra keys: {"id": 1, "x": 2}
    // has one known key but two in all.
    const std::size_t known = (id != json.end() ? 1u : 0u) + (guid != json.end() ? 1u : 0u);
    if (known == 0 || known != json.size())
    {
        Warn("expected a reference: null, {\"id\": n}, {\"guid\": G} or {\"guid\": G, \"id\": n}");
        return {};
    }
    std::optional<std::int64_t> idValue;
    if (id != json.end())
    {
        // is_number_integer also accepts unsigned values, and those above the signed maximum, such
        // as 9223372036854775808, would change value in the conversion below.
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
        // A guid that is not a string leaves guidValue empty, so it gets the same warning as a
        // string that does not parse.
        if (guid->is_string())
            guidValue = Guid::Parse(guid->get_ref<const std::string&>());
        if (!guidValue)
        {
            Warn("expected a GUID text in the reference");
            return {};
        }
    }
    return Ref<Object>(ResolveReference(guidValue, idValue, expected));
}

// Needs a guid or an id: without a guid the id is dereferenced unchecked. ReadReference guarantees
// this by refusing references that have neither. With a guid, the id is optional and is handed on
// with it.
Object* ReadContext::ResolveReference(const std::optional<Guid>& guid, std::optional<std::int64_t> id,
                                      const TypeInfo* expected)
{
    std::string problem;
    Object* found = nullptr;
    if (resolver_ == nullptr)
        problem = "references cannot be resolved here";
    else if (guid)
        found = resolver_->FindInAsset(*guid, id, problem);
    else
        found = resolver_->FindLocal(*id, problem);
    return Checked(found, problem, expected);
}

// The last step for live and resolved references alike, so the type check and its warning are the
// same for both.
Object* ReadContext::Checked(Object* found, const std::string& problem, const TypeInfo* expected) const
{
    // A resolver leaves `problem` empty for references it deliberately reads as none.
    if (found == nullptr)
    {
        if (!problem.empty())
            Warn(problem);
        return nullptr;
    }
    // A null `expected` accepts an object of whatever type. A wrong type becomes no reference, so
    // the caller never receives an object it would have to cast wrongly.
    if (expected != nullptr && !expected->IsAssignableFrom(found->GetType()))
    {
        Warn("expected a reference to " + expected->FullName() + ", found " + found->GetType().FullName() + " '" +
             found->Name() + "'");
        return nullptr;
    }
    return found;
}

// A missing or destroyed target, or a context without a writer, is stored as null, which
// ReadReference reads back as an empty reference without a warning.
Json WriteContext::WriteReference(const Object* target)
{
    if (target == nullptr || target->IsDestroyed() || writer_ == nullptr)
        return nullptr;
    return writer_->Reference(*target);
}

// Aliases let a stored name differ from the present one. The first matching field wins, so a name
// shared by two fields would reach only the earlier one. The pointer refers into fields_ and is
// valid only as long as that stays unchanged.
const RecordField* RecordInfo::FindField(std::string_view name) const
{
    for (const RecordField& field : fields_)
        if (field.Name == name || std::find(field.Aliases.begin(), field.Aliases.end(), name) != field.Aliases.end())
            return &field;
    return nullptr;
}

namespace
{
// These two overloads let ReadFieldSet ask for the kind of either document type in the same way.
Json::value_t KindOf(const Json& value)
{
    return value.type();
}
Json::value_t KindOf(const FlatValue& value)
{
    return value.Type();
}

// Shared by objects and records, Json and flat documents: `find` maps a stored name to a field, or
// null when unknown, and `read` reads a value into it.
template <class Fields, class Find, class Read>
void ReadFieldSet(const Fields& fields, ReadContext& context, std::string_view ownerName, Find&& find, Read&& read)
{
    // A value of the wrong kind changes nothing in the target. Fields absent from the document are
    // not visited either, so they keep the values they had before reading.
    if (KindOf(fields) != Json::value_t::object)
    {
        context.Warn("expected an object of fields, found " + std::string(DescribeJsonKind(fields)));
        return;
    }
    const auto readOne = [&](std::string_view key, const auto& value)
    {
        // Declared outside the try block, so the key is still part of the path when the handler
        // below warns.
        ReadContext::Scope scope(context, key);
        const auto* field = find(key);
        if (field == nullptr)
        {
            context.Warn("unknown field of " + std::string(ownerName));
            return;
        }
        // Codecs report bad shapes themselves; this only keeps a fault in one of them from
        // abandoning the rest of the file.
        try
        {
            read(*field, value);
        }
        catch (const std::exception& error)
        {
            context.Warn(std::string("the value could not be read: ") + error.what());
        }
    };
    // The two document types are walked differently: Json through its underlying map, a flat value
    // by index. The branch is chosen at compile time, since neither type supports the other's
    // access.
    if constexpr (std::is_same_v<Fields, Json>)
        for (const auto& [key, value] : fields.template get_ref<const Json::object_t&>())
            readOne(key, value);
    else
        for (std::size_t i = 0; i < fields.Size(); ++i)
            readOne(fields.Key(i), fields[i]);
}
} // namespace

// The type comes from the object itself, so fields are looked up by its actual type, not by the
// one the caller knows.
void ReadObjectFields(Object& object, const Json& fields, ReadContext& context)
{
    const TypeInfo& type = object.GetType();
    ReadFieldSet(
        fields, context, type.FullName(), [&](std::string_view key) { return type.FindField(key); },
        [&](const FieldInfo& field, const Json& value) { field.Read(object, value, context); });
}

// Same lookup and warnings as the Json overload; only the field's reader differs.
void ReadObjectFields(Object& object, const FlatValue& fields, ReadContext& context)
{
    const TypeInfo& type = object.GetType();
    ReadFieldSet(
        fields, context, type.FullName(), [&](std::string_view key) { return type.FindField(key); },
        [&](const FieldInfo& field, const FlatValue& value) { field.ReadFlat(object, value, context); });
}

Json WriteObjectFields(Object& object, WriteContext& context)
{
    // Must run before the fields are written, so that whatever it updates in the object is part of
    // the output.
    object.OnBeforeSave();
    Json fields = Json::object();
    for (const FieldInfo* field : object.GetType().AllFields())
        fields[field->Name] = field->Write(object, context);
    return fields;
}

// `record` is untyped, so the caller must pass an object of the very type that `info` describes;
// nothing here can check it.
void ReadRecordFields(void* record, const RecordInfo& info, const Json& fields, ReadContext& context)
{
    ReadFieldSet(
        fields, context, "the record", [&](std::string_view key) { return info.FindField(key); },
        [&](const RecordField& field, const Json& value) { field.Read(record, value, context); });
}

void ReadRecordFields(void* record, const RecordInfo& info, const FlatValue& fields, ReadContext& context)
{
    ReadFieldSet(
        fields, context, "the record", [&](std::string_view key) { return info.FindField(key); },
        [&](const RecordField& field, const FlatValue& value) { field.ReadFlat(record, value, context); });
}

Json WriteRecordFields(const void* record, const RecordInfo& info, WriteContext& context)
{
    Json fields = Json::object();
    // Fields are written under Name only, so a value that was read through an alias is saved under
    // the present name.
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
    // Only strings and brackets are tracked. Unmatched closing brackets may push the count below
    // zero, but the parser stops at the first of them, so they cannot hide deep nesting from it.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skips the escaped character, so that an escaped quote does not end the string and
            // let brackets in its text be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            // A bracket that reaches exactly MaxDocumentDepth is still allowed; the next one
            // inside it is reported.
            if (++depth > MaxDocumentDepth)
                return i;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return std::nullopt;
}

} // namespace

namespace
{
// The offset of the first number that is too large for a double, which the JSON library refuses
// without saying where.
std::optional<std::size_t> FindOverflowingNumber(std::string_view text)
{
    // Strings are skipped as in FindTooDeep, so text such as "1e999" in quotes is not taken for a
    // number.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
        {
            inString = true;
            continue;
        }
        // A JSON number starts with a minus sign or a digit, so other characters cannot begin one.
        if (c != '-' && (c < '0' || c > '9'))
            continue;
        const std::size_t first = i;
        while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos)
            ++i;
        // strtod needs a terminated string, which a view into the text is not. For 1e400 it
        // returns infinity, and the offset of the "1" is reported.
        const std::string number(text.substr(first, i - first));
        if (!std::isfinite(std::strtod(number.c_str(), nullptr)))
            return first;
        // The loop above stopped one past the number, and the for loop advances again; stepping
        // back keeps the character that ended the number from being skipped.
        --i;
    }
    return std::nullopt;
}

// Gives "file:line:column: reason".
std::string Placed(std::string_view fileName, std::string_view text, std::size_t offset, std::string_view reason)
{
    const auto [line, column] = LineAndColumn(text, offset);
    return EscapedName(fileName) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           std::string(reason);
}
} // namespace

namespace
{
// The general parser: slower than the flat one, but it says what is wrong and where.
std::optional<Json> ParseWithMessages(std::string_view text, std::string_view fileName, std::string& error)
{
    // Must come before the parse, which recurses into nested values.
    if (const auto tooDeep = FindTooDeep(text))
    {
        error = Placed(fileName, text, *tooDeep, "nesting deeper than " + std::to_string(MaxDocumentDepth) + " levels");
        return std::nullopt;
    }
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::parse_error& parseError)
    {
        // `byte` counts the characters read up to and including the offending one.
        error = Placed(fileName, text, parseError.byte > 0 ? parseError.byte - 1 : 0, Reason(parseError.what()));
    }
    catch (const Json::exception& otherError)
    {
        // These exceptions carry no position, so the text is searched again for the likely cause.
        // If no such number is found, the message names only the file.
        if (const auto overflow = FindOverflowingNumber(text))
            error = Placed(fileName, text, *overflow, "the number is out of range");
        else
            error = EscapedName(fileName) + ": " + Reason(otherError.what());
    }
    return std::nullopt;
}
} // namespace

namespace
{
// ParseDocument of a text that may be taken over.
std::optional<Json> ParseTakingText(std::string& text, std::string_view fileName, std::string& error)
{
    // A document the flat parser accepts is well formed and within the nesting bound: nothing to report.
    if (const auto flat = FlatDocument::Parse(text))
        return flat->Root().ToJson();
    // The text is needed again here, so this relies on a failed flat parse leaving it unchanged.
    // The general parser may still accept what the flat one refused.
    return ParseWithMessages(text, fileName, error);
}
} // namespace

std::optional<Json> ParseDocument(std::string_view text, std::string_view fileName, std::string& error)
{
    // The flat parser takes a string that it may use up, while the caller's view must stay as it
    // is.
    std::string copy(text);
    return ParseTakingText(copy, fileName, error);
}

std::optional<Json> ParseDocumentFile(const std::string& filePath, std::string_view fileName, std::string& error,
                                      std::uintmax_t maxBytes)
{
    // On failure ReadRegularFile has already set `error`, name included, so nothing is added here.
    auto content = ReadRegularFile(filePath, fileName, maxBytes, error);
    if (!content)
        return std::nullopt;
    return ParseTakingText(*content, fileName, error);
}

std::optional<FlatDocument> ParseFlatDocument(std::string text, std::string_view fileName, std::string& error)
{
    // The usual path: the flat document is returned directly, without building a Json tree.
    if (auto flat = FlatDocument::Parse(text))
        return flat;
    // Rare: a byte order mark, or numbers only the general parser takes (an integer beyond 64 bits).
    if (const auto document = ParseWithMessages(text, fileName, error))
        return FlatDocument::FromJson(*document);
    return std::nullopt;
}

std::optional<FlatDocument> ParseFlatDocumentFile(const std::string& filePath, std::string_view fileName,
                                                  std::string& error, std::uintmax_t maxBytes)
{
    auto content = ReadRegularFile(filePath, fileName, maxBytes, error);
    if (!content)
        return std::nullopt;
    // The content is moved, so a large file is not held in memory twice at this step.
    return ParseFlatDocument(std::move(*content), fileName, error);
}

namespace
{
// Only warns; the key stays in the document. The scope adds the key to the path, so that the
// message points at the key and not at its holder.
void WarnUnknownKey(std::string_view key, std::initializer_list<std::string_view> known, ReadContext& context,
                    std::string_view what)
{
    if (std::find(known.begin(), known.end(), key) != known.end())
        return;
    ReadContext::Scope scope(context, key);
    context.Warn("unknown key of " + std::string(what));
}
} // namespace

void WarnUnknownKeys(const Json& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what)
{
    // Silent for other kinds of value, which have no keys to compare.
    if (!holder.is_object())
        return;
    for (const auto& [key, unused] : holder.get_ref<const Json::object_t&>())
        WarnUnknownKey(key, known, context, what);
}

void WarnUnknownKeys(const FlatValue& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what)
{
    // The kind is tested before Key(i) is called, because an array also has a size but its
    // elements have no keys.
    for (std::size_t i = 0; i < holder.Size() && holder.IsObject(); ++i)
        WarnUnknownKey(holder.Key(i), known, context, what);
}

std::string BriefJson(const Json& json)
{
    constexpr std::size_t shown = 40;
    // Written on one line, with invalid UTF-8 replaced; the library's default handler would throw,
    // which is no use while composing a message.
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > shown)
    {
        // Cut at a character boundary.
        std::size_t cut = shown;
        // A byte of the form 10xxxxxx continues a character. If a two-byte character occupies
        // bytes 39 and 40, text[40] is such a byte, so the cut moves to 39 and the whole character
        // is left out. The result is at most 40 bytes plus the dots.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
        text += "...";
    }
    return text;
}

// The wording fits after "found" in the warnings above. The three number types share one text,
// because the difference between them is internal to the library.
std::string_view DescribeJsonKind(Json::value_t type)
{
    switch (type)
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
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
    // Covers the library's remaining kinds, binary and discarded values, which do not come from
    // parsed JSON text.
    default:
        return "an unsupported value";
    }
}

} // namespace Engine
