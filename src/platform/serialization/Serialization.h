#pragma once
// The reading and writing contexts that field codecs work in, and the record mechanism for plain
// structs embedded in persisted fields.
//
//   ReadContext      which file is being read and where in it (a JSON path such as
//                    "objects[2].fields.Children[0]"); warnings name both. It resolves references
//                    through the loader's ReferenceResolver.
//   WriteContext     the mirror: turns object handles into reference JSON through a ReferenceWriter.
//   RecordBuilder    what a record's static DescribeRecord lists, like TypeBuilder for objects:
//
//     struct NotifyOverrideData
//     {
//         std::string NotifyName;
//         NotifySeverity MinimumSeverity = NotifySeverity::Trace;
//         static void DescribeRecord(Engine::RecordBuilder<NotifyOverrideData>& record)
//         {
//             record.Field("NotifyName", &NotifyOverrideData::NotifyName)
//                 .Field("MinimumSeverity", &NotifyOverrideData::MinimumSeverity);
//         }
//     };
//
// Reading never throws for bad data: a value of the wrong shape is reported and the field keeps
// the value it had.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/FlatDocument.h"
#include "platform/serialization/GuardedFiles.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Guid;

template <class T, class Enable> struct FieldCodec;
template <class T, class Enable> struct FlatFieldCodec;

/// Resolves the references of the document being read. Implemented by the asset loader, the scene
/// loader and the cloner.
class ReferenceResolver
{
public:
    virtual ~ReferenceResolver() = default;
    /// The object with `id` in the document being read; nullptr (and `problem` set) when none. A
    /// resolver leaves `problem` empty for a reference it deliberately reads as none, unreported.
    virtual Object* FindLocal(std::int64_t id, std::string& problem) = 0;
    /// The main object of the asset `guid`, or its object `id`; nullptr (and `problem` set) when none.
    /// May load that asset.
    virtual Object* FindInAsset(const Guid& guid, std::optional<std::int64_t> id, std::string& problem) = 0;
    /// Objects outside a hierarchy being cloned, referred to as {"live": index}; nullptr for files.
    virtual const std::vector<Ref<Object>>* LiveObjects() const { return nullptr; }
};

/// Where a document is being read, and how its references resolve.
class ReadContext
{
public:
    ReadContext(std::string fileName, ReferenceResolver* resolver) : fileName_(std::move(fileName)), resolver_(resolver)
    {
    }

    const std::string& FileName() const noexcept { return fileName_; }
    /// The JSON path of the value being read, e.g. "objects[2].fields.Children[0]"; valid until the
    /// next call or the next change of scope.
    const std::string& Path() const;

    /// Logs "<file>: <path>: <problem>" as a warning (nothing while quiet).
    void Warn(std::string_view problem) const;
    /// Logs "<file>: <path>: <problem>" as an error (nothing while quiet).
    void Error(std::string_view problem) const;
    /// Cloning re-reads data that was already checked when it was loaded: no second report.
    void SetQuiet(bool quiet) noexcept { quiet_ = quiet; }

    // One step of the path: a key of `size` characters, or an index when `key` is null. Reading
    // keeps only these; the text is made when a message needs it.
    struct Step
    {
        const char* key;
        std::size_t sizeOrIndex;
    };

    /// The steps of the current place, to come back to it later with a Scope: a reader that reads in
    /// two passes keeps them instead of the path's text. The keys' characters must outlive that use.
    const std::vector<Step>& Place() const noexcept { return steps_; }

    /// Extends the path by ".key" or "[index]" while alive. The key's characters are not copied: they
    /// must outlive the scope (a document's key, a literal, a stored string).
    class Scope
    {
    public:
        Scope(ReadContext& context, std::string_view key) : context_(context)
        {
            // A null key marks an index; an empty view may have no characters at all.
            context_.steps_.push_back({key.data() != nullptr ? key.data() : "", key.size()});
        }
        Scope(ReadContext& context, std::size_t index) : context_(context)
        {
            context_.steps_.push_back({nullptr, index});
        }
        /// Extends the path by steps kept from Place().
        Scope(ReadContext& context, std::span<const Step> place) : context_(context), count_(place.size())
        {
            context_.steps_.insert(context_.steps_.end(), place.begin(), place.end());
        }
        ~Scope()
        {
            std::vector<Step>& steps = context_.steps_;
            steps.erase(steps.end() - static_cast<std::ptrdiff_t>(count_), steps.end());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& context_;
        std::size_t count_ = 1;
    };

    /// Reads null, {"id": n}, {"guid": G} or {"guid": G, "id": n}. When `expected` is given, an
    /// object of another type reads as none. Every failure is reported and gives none.
    Ref<Object> ReadReference(const Json& json, const TypeInfo* expected);
    /// The rest of ReadReference once the reference's GUID and id are read (at least one is given):
    /// the object, or null (reported).
    Object* ResolveReference(const std::optional<Guid>& guid, std::optional<std::int64_t> id, const TypeInfo* expected);

private:
    // The found object, when it is there and of the expected type; otherwise null, with `problem`
    // (when not empty) or the type mismatch reported.
    Object* Checked(Object* found, const std::string& problem, const TypeInfo* expected) const;

    std::string fileName_;
    std::vector<Step> steps_;
    mutable std::string path_;
    ReferenceResolver* resolver_;
    bool quiet_ = false;
};

/// Turns the targets of references into reference JSON.
class ReferenceWriter
{
public:
    virtual ~ReferenceWriter() = default;
    /// The reference JSON for `target` (present, not null); null when it cannot be stored.
    virtual Json Reference(const Object& target) = 0;
};

class WriteContext
{
public:
    explicit WriteContext(ReferenceWriter* writer) : writer_(writer) {}
    /// null for an absent or destroyed target, otherwise the writer's reference form.
    Json WriteReference(const Object* target);

private:
    ReferenceWriter* writer_;
};

// --- Records --------------------------------------------------------------------------------

struct RecordField
{
    std::string Name;
    std::vector<std::string> Aliases;
    std::function<void(void*, const Json&, ReadContext&)> Read;
    std::function<void(void*, const FlatValue&, ReadContext&)> ReadFlat;
    std::function<Json(const void*, WriteContext&)> Write;
};

/// The persisted fields of one record type, in the order DescribeRecord lists them.
class RecordInfo
{
public:
    const std::vector<RecordField>& Fields() const noexcept { return fields_; }
    /// By stored name or alias.
    const RecordField* FindField(std::string_view name) const;

private:
    template <class R> friend class RecordBuilder;
    std::vector<RecordField> fields_;
};

template <class R> class RecordBuilder
{
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    /// A persisted member stored under `name`, also read from any of `aliases`.
    template <class Member>
    RecordBuilder& Field(std::string name, Member R::*member, std::initializer_list<const char*> aliases = {})
    {
        RecordField field;
        field.Name = std::move(name);
        for (const char* alias : aliases)
            field.Aliases.emplace_back(alias);
        field.Read = [member](void* record, const Json& json, ReadContext& context)
        { FieldCodec<Member, void>::Read(static_cast<R*>(record)->*member, json, context); };
        field.ReadFlat = [member](void* record, const FlatValue& value, ReadContext& context)
        { FlatFieldCodec<Member, void>::Read(static_cast<R*>(record)->*member, value, context); };
        field.Write = [member](const void* record, WriteContext& context)
        { return FieldCodec<Member, void>::Write(static_cast<const R*>(record)->*member, context); };
        info_.fields_.push_back(std::move(field));
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class R>
concept DescribedRecord = std::default_initializable<R> && requires(RecordBuilder<R>& builder)
{
    {R::DescribeRecord(builder)};
};

template <DescribedRecord R> const RecordInfo& RecordInfoOf()
{
    static const RecordInfo info = []
    {
        RecordInfo built;
        RecordBuilder<R> builder(built);
        R::DescribeRecord(builder);
        return built;
    }();
    return info;
}

// --- Field sets -----------------------------------------------------------------------------

/// Reads a "fields" object into `object`: each key by stored name or alias; unknown keys and a
/// value that is not an object are reported. Fields that are absent keep their values.
void ReadObjectFields(Object& object, const Json& fields, ReadContext& context);
/// The same from a flat document: the same results and messages.
void ReadObjectFields(Object& object, const FlatValue& fields, ReadContext& context);
/// Every persisted field of `object` (base class fields first), after its OnBeforeSave.
Json WriteObjectFields(Object& object, WriteContext& context);

void ReadRecordFields(void* record, const RecordInfo& info, const Json& fields, ReadContext& context);
void ReadRecordFields(void* record, const RecordInfo& info, const FlatValue& fields, ReadContext& context);
Json WriteRecordFields(const void* record, const RecordInfo& info, WriteContext& context);

// --- Documents ------------------------------------------------------------------------------

/// Nesting deeper than this is refused while parsing, so that nothing downstream recurses without bound.
inline constexpr int MaxDocumentDepth = 128;

/// Parses JSON text. On failure returns nothing and sets `error` to "<fileName>:<line>:<column>:
/// <reason>" (or "<fileName>: <reason>" when no position applies).
std::optional<Json> ParseDocument(std::string_view text, std::string_view fileName, std::string& error);
/// ParseDocument for the readers of flat documents: the same documents and messages.
std::optional<FlatDocument> ParseFlatDocument(std::string text, std::string_view fileName, std::string& error);
/// Reads (ReadRegularFile, at most `maxBytes`) and parses a file; a file that is missing, unreadable,
/// too large or not a regular file is an error like a parse failure. A number too large for a double
/// is one too, with its line and column.
std::optional<Json> ParseDocumentFile(const std::string& filePath, std::string_view fileName, std::string& error,
                                      std::uintmax_t maxBytes = MaxAssetFileBytes);
std::optional<FlatDocument> ParseFlatDocumentFile(const std::string& filePath, std::string_view fileName,
                                                  std::string& error, std::uintmax_t maxBytes = MaxAssetFileBytes);

/// Reports every key of the object `holder` that is not in `known` ("unknown key of <what>").
void WarnUnknownKeys(const Json& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what);
void WarnUnknownKeys(const FlatValue& holder, std::initializer_list<std::string_view> known, ReadContext& context,
                     std::string_view what);

/// The value as JSON text, cut after 40 characters ("..."): an untrusted value is never printed whole.
std::string BriefJson(const Json& json);

/// A short description of a JSON value's kind for messages: "a string", "an array", ...
std::string_view DescribeJsonKind(Json::value_t type);
inline std::string_view DescribeJsonKind(const Json& json)
{
    return DescribeJsonKind(json.type());
}
inline std::string_view DescribeJsonKind(const FlatValue& value)
{
    return DescribeJsonKind(value.Type());
}

} // namespace Engine
