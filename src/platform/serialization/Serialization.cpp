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
    if (!quiet_)
        Log::Warning(Located(fileName_, Path(), problem));
}

void ReadContext::Error(std::string_view problem) const
{
    if (!quiet_)
        Log::Error(Located(fileName_, Path(), problem));
}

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
    // Only a hierarchy being cloned has live objects; elsewhere "live" is an unknown key like any other.
    const std::vector<Ref<Object>>* liveObjects = resolver_ ? resolver_->LiveObjects() : nullptr;
    const auto live = liveObjects != nullptr ? json.find("live") : json.end();
    if (live != json.end())
    {
        if (live->is_number_unsigned() && live->get<std::uint64_t>() < liveObjects->size())
            found = (*liveObjects)[static_cast<std::size_t>(live->get<std::uint64_t>())].GetIfPresent();
        if (found == nullptr)
            problem = "the referenced object no longer exists";
    }
    else
    {
        const auto id = json.find("id");
        const auto guid = json.find("guid");
        const std::size_t known = (id != json.end() ? 1u : 0u) + (guid != json.end() ? 1u : 0u);
        if (known == 0 || known != json.size())
        {
            Warn("expected a reference: null, {\"id\": n}, {\"guid\": G} or {\"guid\": G, \"id\": n}");
            return {};
        }
        std::optional<std::int64_t> idValue;
        if (id != json.end())
        {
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
            if (!guidValue)
            {
                Warn("expected a GUID text in the reference");
                return {};
            }
        }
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
    if (target == nullptr || target->IsDestroyed() || writer_ == nullptr)
        return nullptr;
    return writer_->Reference(*target);
}

const RecordField* RecordInfo::FindField(std::string_view name) const
{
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
    for (const auto& [key, value] : fields.items())
    {
        ReadContext::Scope scope(context, key);
        auto read = find(key);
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
    object.OnBeforeSave();
    Json fields = Json::object();
    for (const FieldInfo* field : object.GetType().AllFields())
        fields[field->Name] = field->Write(object, context);
    return fields;
}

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
    int depth = 0;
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

// Builds the same value as Json::parse from a well-formed document, which most documents are, at
// a fraction of the cost: it reads straight from the buffer and keeps no token text for messages.
// It gives up on anything else (a fault, a number out of range, nesting deeper than
// MaxDocumentDepth, a byte order mark); ParseDocument then parses again the usual way, so every
// message and edge case stays that of Json::parse.
class WellFormedParser
{
public:
    explicit WellFormedParser(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Parse(Json& out)
    {
        SkipSpace();
        if (!Value(out))
            return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    bool Value(Json& out)
    {
        if (at_ == end_)
            return false;
        switch (*at_)
        {
        case '{':
            return Object(out);
        case '[':
            return Array(out);
        case '"':
        {
            std::string text;
            if (!String(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return Literal("true", out, true);
        case 'f':
            return Literal("false", out, false);
        case 'n':
            return Literal("null", out, nullptr);
        default:
            return Number(out);
        }
    }

    template <class T> bool Literal(std::string_view word, Json& out, T value)
    {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        out = value;
        return true;
    }

    // After a member or element: true (and `closed` set when it was the last) for ',' or `close`.
    bool Separator(char close, bool& closed)
    {
        SkipSpace();
        if (at_ == end_ || (*at_ != ',' && *at_ != close))
            return false;
        closed = *at_++ == close;
        SkipSpace();
        return true;
    }

    bool Object(Json& out)
    {
        if (++depth_ > MaxDocumentDepth)
            return false;
        ++at_;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        bool closed = at_ != end_ && *at_ == '}';
        if (closed)
            ++at_;
        while (!closed)
        {
            std::string key;
            if (at_ == end_ || *at_ != '"' || !String(key))
                return false;
            SkipSpace();
            if (at_ == end_ || *at_ != ':')
                return false;
            ++at_;
            SkipSpace();
            // A repeated key keeps its last value, as with Json::parse.
            if (!Value(members[std::move(key)]) || !Separator('}', closed))
                return false;
        }
        --depth_;
        return true;
    }

    bool Array(Json& out)
    {
        if (++depth_ > MaxDocumentDepth)
            return false;
        ++at_;
        // The elements gather on a stack shared by every array being read, so that each array is
        // allocated once, at its size.
        const std::size_t first = pending_.size();
        SkipSpace();
        bool closed = at_ != end_ && *at_ == ']';
        if (closed)
            ++at_;
        while (!closed)
        {
            // Read aside: a nested array may grow the stack under a reference into it.
            Json element;
            if (!Value(element) || !Separator(']', closed))
                return false;
            pending_.push_back(std::move(element));
        }
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        elements.reserve(pending_.size() - first);
        std::move(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end(), std::back_inserter(elements));
        pending_.resize(first);
        --depth_;
        return true;
    }

    bool String(std::string& out)
    {
        ++at_;
        // Runs without escapes are copied whole; multi-byte characters are checked and kept as they are.
        const char* run = at_;
        while (at_ != end_)
        {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"')
            {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\')
            {
                out.append(run, at_);
                if (!Escape(out))
                    return false;
                run = at_;
            }
            else if (c >= 0x80)
            {
                if (!Utf8Character())
                    return false;
            }
            else
                ++at_;
        }
        return false;
    }

    // One well-formed UTF-8 sequence of two to four bytes.
    bool Utf8Character()
    {
        const std::size_t length = Utf8SequenceLength(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
        if (length < 2)
            return false;
        at_ += length;
        return true;
    }

    bool Escape(std::string& out)
    {
        if (end_ - at_ < 2)
            return false;
        const char kind = at_[1];
        at_ += 2;
        switch (kind)
        {
        case '"':
        case '\\':
        case '/':
            out += kind;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            return CodePoint(out);
        default:
            return false;
        }
    }

    // The four hex digits of a \u escape; -1 when they are not there.
    long Hex4()
    {
        if (end_ - at_ < 4)
            return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = *at_++;
            if (IsDigit(c))
                value = value * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f')
                value = value * 16 + (c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value = value * 16 + (c - 'A' + 10);
            else
                return -1;
        }
        return value;
    }

    // After "\u": one character, or a surrogate pair, appended as UTF-8.
    bool CodePoint(std::string& out)
    {
        long code = Hex4();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                return false;
            at_ += 2;
            const long second = Hex4();
            if (second < 0xDC00 || second > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        const auto byte = [&out](long value) { out += static_cast<char>(static_cast<unsigned char>(value)); };
        if (code < 0x80)
            byte(code);
        else if (code < 0x800)
        {
            byte(0xC0 | (code >> 6));
            byte(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            byte(0xE0 | (code >> 12));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
        else
        {
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool Digits()
    {
        const char* first = at_;
        while (at_ != end_ && IsDigit(*at_))
            ++at_;
        return at_ != first;
    }

    // Integers are unsigned unless negative, other numbers double, as with Json::parse. A value out
    // of range is left to it: it decides between a double and an error.
    bool Number(Json& out)
    {
        const char* first = at_;
        if (at_ != end_ && *at_ == '-')
            ++at_;
        if (at_ == end_ || !IsDigit(*at_))
            return false;
        if (*at_ == '0')
            ++at_;
        else
            Digits();
        bool integral = true;
        if (at_ != end_ && *at_ == '.')
        {
            integral = false;
            ++at_;
            if (!Digits())
                return false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E'))
        {
            integral = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (!Digits())
                return false;
        }
        if (integral && *first == '-')
            return Convert<std::int64_t>(first, out);
        if (integral)
            return Convert<std::uint64_t>(first, out);
        return Convert<double>(first, out);
    }

    template <class T> bool Convert(const char* first, Json& out)
    {
        T value{};
        const auto [end, status] = std::from_chars(first, at_, value);
        if (status != std::errc() || end != at_)
            return false;
        out = value;
        return true;
    }

    const char* at_;
    const char* end_;
    int depth_ = 0;
    std::vector<Json> pending_;
};
} // namespace

namespace
{
// The offset of the first number that is too large for a double, which the JSON library refuses
// without saying where.
std::optional<std::size_t> FindOverflowingNumber(std::string_view text)
{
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
        if (c != '-' && (c < '0' || c > '9'))
            continue;
        const std::size_t first = i;
        while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos)
            ++i;
        const std::string number(text.substr(first, i - first));
        if (!std::isfinite(std::strtod(number.c_str(), nullptr)))
            return first;
        --i;
    }
    return std::nullopt;
}

std::string Placed(std::string_view fileName, std::string_view text, std::size_t offset, std::string_view reason)
{
    const auto [line, column] = LineAndColumn(text, offset);
    return EscapedName(fileName) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           std::string(reason);
}
} // namespace

std::optional<Json> ParseDocument(std::string_view text, std::string_view fileName, std::string& error)
{
    // A document this parser accepts is well formed and within the nesting bound: nothing to report.
    if (Json document; WellFormedParser(text).Parse(document))
        return document;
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
        if (const auto overflow = FindOverflowingNumber(text))
            error = Placed(fileName, text, *overflow, "the number is out of range");
        else
            error = EscapedName(fileName) + ": " + Reason(otherError.what());
    }
    return std::nullopt;
}

std::optional<Json> ParseDocumentFile(const std::string& filePath, std::string_view fileName, std::string& error,
                                      std::uintmax_t maxBytes)
{
    const auto content = ReadRegularFile(filePath, fileName, maxBytes, error);
    if (!content)
        return std::nullopt;
    return ParseDocument(*content, fileName, error);
}

void WarnUnknownKeys(const Json& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what)
{
    if (!holder.is_object())
        return;
    for (const auto& [key, unused] : holder.get_ref<const Json::object_t&>())
        if (std::find(known.begin(), known.end(), key) == known.end())
        {
            ReadContext::Scope scope(context, key);
            context.Warn("unknown key of " + std::string(what));
        }
}

std::string BriefJson(const Json& json)
{
    constexpr std::size_t shown = 40;
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > shown)
    {
        // Cut at a character boundary.
        std::size_t cut = shown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
        text += "...";
    }
    return text;
}

std::string_view DescribeJsonKind(const Json& json)
{
    switch (json.type())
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
    default:
        return "an unsupported value";
    }
}

} // namespace Engine
