#pragma once
// How each kind of persisted field is read from and written to authored JSON. Every codec is
//
//   template <> struct FieldCodec<T>
//   {
//       static void Read(T& value, const Json& json, ReadContext& context);
//       static Json Write(const T& value, WriteContext& context);
//   };
//
// Read leaves `value` as it was (the constructor default) when the JSON has the wrong shape, and
// reports the problem through the context. The JSON forms are documented in docs/ASSET_FORMAT.md:
//
//   bool                    true / false
//   integers (all widths)   JSON integers in the type's range (64-bit values never pass through double)
//   float, double           numbers, or "NaN", "Infinity", "-Infinity"; written in the shortest text
//                           that reads back to the same value
//   std::string             text
//   enumerations            the member name (written) or the number; every one is a TARN_ENUM
//   Vector2/3/4, Rect       [x, y], [x, y, z], [x, y, z, w], [x, y, width, height]
//   Bounds                  [centre x, y, z, extents x, y, z]
//   Quaternion              [x, y, z, w] or {"euler": [x, y, z]}
//   Color, Color32          [r, g, b, a] (floats / integers 0..255); RectOffset [left, right, top, bottom]
//   AnimationCurve          {"keys": [[time, value, inTangent, outTangent], ...]}
//   Guid                    text in any GUID spelling; "" for the empty GUID
//   Ref<T>                  null, {"id": n}, {"guid": G}, {"guid": G, "id": n}
//   std::vector<T>          an array of T
//   std::optional<T>        null or T
//   records                 an object of the record's fields (see RecordBuilder)
//   EventHook<...>          its authored listeners: [{"target": reference, "method": "Trigger",
//                           "argument": value (optional), "dynamic": false (optional)}]

#include "platform/core/Enum.h"
#include "platform/core/EventHook.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/serialization/Guid.h"
#include "platform/serialization/Serialization.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{

template <class T, class Enable = void> struct FieldCodec;
template <class T, class Enable = void> struct FlatFieldCodec;

namespace Detail
{
// Doubles from here up round to an infinite float; those just above the largest float round down to it.
inline constexpr double FloatOverflow = 0x1.ffffffp+127;

// Integers within [min, max]; a float with an integral value counts. Nothing (reported) otherwise.
std::optional<std::int64_t> ReadSigned(const Json& json, std::int64_t min, std::int64_t max, ReadContext& context);
std::optional<std::uint64_t> ReadUnsigned(const Json& json, std::uint64_t max, ReadContext& context);
// A number, or one of the texts "NaN", "Infinity", "-Infinity".
std::optional<double> ReadNumber(const Json& json, ReadContext& context);
std::optional<float> ReadFloat(const Json& json, ReadContext& context);
Json WriteFloat(float value);
Json WriteDouble(double value);
// Exactly `count` numbers into `out`, all or nothing.
bool ReadFloatArray(const Json& json, float* out, std::size_t count, std::string_view expected, ReadContext& context);
Json WriteFloatArray(std::initializer_list<float> values);

template <class T> const TypeInfo* ExpectedTypeOf()
{
    if constexpr (requires { T::StaticType(); })
        return &T::StaticType();
    else
        return nullptr;
}

template <class T> const Object* AsObject(const T* target)
{
    if constexpr (std::is_base_of_v<Object, T>)
        return target;
    else
        return dynamic_cast<const Object*>(target);
}
} // namespace Detail

template <> struct FieldCodec<bool>
{
    static std::string Kind() { return "bool"; }
    static void Read(bool& value, const Json& json, ReadContext& context);
    static Json Write(bool value, WriteContext&) { return value; }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldCodec<T, void>
{
    static std::string Kind() { return "integer"; }
    static void Read(T& value, const Json& json, ReadContext& context)
    {
        if constexpr (std::is_signed_v<T>)
        {
            if (auto read =
                    Detail::ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), context))
                value = static_cast<T>(*read);
        }
        else
        {
            if (auto read = Detail::ReadUnsigned(json, std::numeric_limits<T>::max(), context))
                value = static_cast<T>(*read);
        }
    }
    static Json Write(T value, WriteContext&)
    {
        if constexpr (std::is_signed_v<T>)
            return static_cast<std::int64_t>(value);
        else
            return static_cast<std::uint64_t>(value);
    }
};

template <> struct FieldCodec<float>
{
    static std::string Kind() { return "number"; }
    static void Read(float& value, const Json& json, ReadContext& context)
    {
        if (auto read = Detail::ReadFloat(json, context))
            value = *read;
    }
    static Json Write(float value, WriteContext&) { return Detail::WriteFloat(value); }
};

template <> struct FieldCodec<double>
{
    static std::string Kind() { return "number"; }
    static void Read(double& value, const Json& json, ReadContext& context)
    {
        if (auto read = Detail::ReadNumber(json, context))
            value = *read;
    }
    static Json Write(double value, WriteContext&) { return Detail::WriteDouble(value); }
};

template <> struct FieldCodec<std::string>
{
    static std::string Kind() { return "text"; }
    static void Read(std::string& value, const Json& json, ReadContext& context);
    static Json Write(const std::string& value, WriteContext&) { return value; }
};

namespace Detail
{
std::optional<std::int64_t> ReadEnum(const Json& json, const EnumInfo& info, std::int64_t min, std::int64_t max,
                                     ReadContext& context);
}

// Enumerations read a member name or a number and write the name. Every enumeration a persisted
// field holds is declared with TARN_ENUM, so authors may use the names everywhere (and the type
// reference lists them).
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E, void>
{
    static_assert(RegisteredEnum<E>, "An enumeration in a persisted field needs TARN_ENUM (or TARN_NESTED_ENUM).");
    using Underlying = std::underlying_type_t<E>;

    static std::string Kind()
    {
        std::string members;
        for (const EnumMember& member : EnumOf<E>().Members())
            members += (members.empty() ? "" : "|") + member.Name;
        return EnumOf<E>().FullName() + " (" + members + ")";
    }

    static void Read(E& value, const Json& json, ReadContext& context)
    {
        const EnumInfo& info = EnumOf<E>();
        std::optional<std::int64_t> read;
        if constexpr (std::is_signed_v<Underlying>)
            read = Detail::ReadEnum(json, info, std::numeric_limits<Underlying>::min(),
                                    std::numeric_limits<Underlying>::max(), context);
        else
            read = Detail::ReadEnum(json, info, 0,
                                    static_cast<std::int64_t>(std::min<std::uint64_t>(
                                        std::numeric_limits<Underlying>::max(),
                                        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))),
                                    context);
        if (read)
            value = static_cast<E>(*read);
    }
    static Json Write(E value, WriteContext&)
    {
        const auto number = static_cast<std::int64_t>(value);
        if (const std::string* name = EnumOf<E>().NameOf(number))
            return *name;
        return number;
    }
};

#define TARN_DETAIL_DECLARE_CODEC(Type)                                                                                \
    template <> struct FieldCodec<Type>                                                                                \
    {                                                                                                                  \
        static std::string Kind() { return #Type; }                                                                    \
        static void Read(Type& value, const Json& json, ReadContext& context);                                         \
        static Json Write(const Type& value, WriteContext& context);                                                   \
    };

TARN_DETAIL_DECLARE_CODEC(Vector2)
TARN_DETAIL_DECLARE_CODEC(Vector3)
TARN_DETAIL_DECLARE_CODEC(Vector4)
TARN_DETAIL_DECLARE_CODEC(Quaternion)
TARN_DETAIL_DECLARE_CODEC(Color)
TARN_DETAIL_DECLARE_CODEC(Color32)
TARN_DETAIL_DECLARE_CODEC(Rect)
TARN_DETAIL_DECLARE_CODEC(Bounds)
TARN_DETAIL_DECLARE_CODEC(RectOffset)
TARN_DETAIL_DECLARE_CODEC(AnimationCurve)
TARN_DETAIL_DECLARE_CODEC(Guid)

#undef TARN_DETAIL_DECLARE_CODEC

template <class T> struct FieldCodec<Ref<T>, void>
{
    static std::string Kind()
    {
        const TypeInfo* type = Detail::ExpectedTypeOf<T>();
        return "reference to " + (type != nullptr ? type->FullName() : std::string("an object"));
    }
    static void Read(Ref<T>& value, const Json& json, ReadContext& context)
    {
        Assign(value, context.ReadReference(json, Detail::ExpectedTypeOf<T>()).Get(), context);
    }
    // The object a reference names, or null.
    static void Assign(Ref<T>& value, Object* found, ReadContext& context)
    {
        T* target = found != nullptr ? dynamic_cast<T*>(found) : nullptr;
        value = Ref<T>(target);
        if (found != nullptr && target == nullptr)
            context.Warn("the referenced " + found->GetType().FullName() + " '" + found->Name() +
                         "' is not of the field's type");
    }
    static Json Write(const Ref<T>& value, WriteContext& context)
    {
        return context.WriteReference(Detail::AsObject(value.GetIfPresent()));
    }
};

template <class T, class Allocator> struct FieldCodec<std::vector<T, Allocator>, void>
{
    static std::string Kind() { return "list of " + FieldCodec<T>::Kind(); }
    static void Read(std::vector<T, Allocator>& value, const Json& json, ReadContext& context)
    {
        if (!json.is_array())
        {
            context.Warn("expected an array, found " + std::string(DescribeJsonKind(json)));
            return;
        }
        std::vector<T, Allocator> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i)
        {
            ReadContext::Scope scope(context, i);
            T element{};
            FieldCodec<T>::Read(element, json[i], context);
            read.push_back(std::move(element));
        }
        value = std::move(read);
    }
    static Json Write(const std::vector<T, Allocator>& value, WriteContext& context)
    {
        Json array = Json::array();
        for (const T& element : value)
            array.push_back(FieldCodec<T>::Write(element, context));
        return array;
    }
};

template <class T> struct FieldCodec<std::optional<T>, void>
{
    static std::string Kind() { return FieldCodec<T>::Kind() + " or null"; }
    static void Read(std::optional<T>& value, const Json& json, ReadContext& context)
    {
        if (json.is_null())
        {
            value.reset();
            return;
        }
        T read = value.value_or(T{});
        FieldCodec<T>::Read(read, json, context);
        value = std::move(read);
    }
    static Json Write(const std::optional<T>& value, WriteContext& context)
    {
        return value ? FieldCodec<T>::Write(*value, context) : Json(nullptr);
    }
};

template <DescribedRecord R> struct FieldCodec<R, void>
{
    static std::string Kind() { return "record"; }
    static void Read(R& value, const Json& json, ReadContext& context)
    {
        ReadRecordFields(&value, RecordInfoOf<R>(), json, context);
    }
    static Json Write(const R& value, WriteContext& context)
    {
        return WriteRecordFields(&value, RecordInfoOf<R>(), context);
    }
};

namespace Detail
{
void ReadPersistedListeners(std::vector<PersistedListener>& listeners, const Json& json, ReadContext& context);
Json WritePersistedListeners(const std::vector<PersistedListener>& listeners, WriteContext& context);
} // namespace Detail

// Only the authored listeners are stored; run-time ones belong to the running program.
template <class... Args> struct FieldCodec<EventHook<Args...>, void>
{
    static std::string Kind() { return "hook (listeners)"; }
    static void Read(EventHook<Args...>& hook, const Json& json, ReadContext& context)
    {
        Detail::ReadPersistedListeners(hook.PersistedListeners(), json, context);
    }
    static Json Write(const EventHook<Args...>& hook, WriteContext& context)
    {
        return Detail::WritePersistedListeners(hook.PersistedListeners(), context);
    }
};

// --- Reading flat documents -----------------------------------------------------------------

/// Reads a field from a flat document: the usual forms of the common kinds directly, anything else
/// (every wrong value among them) through the field's Json codec, so that results and messages are
/// those of FieldCodec<T>::Read. A reader decides before it changes anything or reports.
template <class T, class Enable> struct FlatFieldCodec
{
    static void Read(T& value, const FlatValue& flat, ReadContext& context)
    {
        FieldCodec<T>::Read(value, flat.ToJson(), context);
    }
};

template <> struct FlatFieldCodec<bool>
{
    static void Read(bool& value, const FlatValue& flat, ReadContext& context)
    {
        if (const auto read = flat.Boolean())
            value = *read;
        else
            FieldCodec<bool>::Read(value, flat.ToJson(), context);
    }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FlatFieldCodec<T, void>
{
    static void Read(T& value, const FlatValue& flat, ReadContext& context)
    {
        if (const auto read = flat.Int64(); read && std::in_range<T>(*read))
            value = static_cast<T>(*read);
        else
            FieldCodec<T>::Read(value, flat.ToJson(), context);
    }
};

template <class T>
requires std::floating_point<T>
struct FlatFieldCodec<T, void>
{
    static void Read(T& value, const FlatValue& flat, ReadContext& context)
    {
        // A parsed number is finite; only a float's range needs a look (FieldCodec<float> reports it).
        const auto read = flat.Number();
        if (read && (std::is_same_v<T, double> || std::fabs(*read) < Detail::FloatOverflow))
            value = static_cast<T>(*read);
        else
            FieldCodec<T>::Read(value, flat.ToJson(), context);
    }
};

template <> struct FlatFieldCodec<std::string>
{
    static void Read(std::string& value, const FlatValue& flat, ReadContext& context)
    {
        if (const auto read = flat.String())
            value.assign(*read);
        else
            FieldCodec<std::string>::Read(value, flat.ToJson(), context);
    }
};

namespace Detail
{
/// The GUID and id of a reference in one of its plain forms ({"id": n}, {"guid": G}, {"guid": G,
/// "id": n}); false for anything else, null included.
bool PlainReference(const FlatValue& flat, std::optional<Guid>& guid, std::optional<std::int64_t>& id);
/// Exactly `count` numbers within the float range; false for anything else.
bool PlainFloats(const FlatValue& flat, float* out, std::size_t count);
} // namespace Detail

template <> struct FlatFieldCodec<Vector2>
{
    static void Read(Vector2& value, const FlatValue& flat, ReadContext& context)
    {
        if (float read[2]; Detail::PlainFloats(flat, read, 2))
            value = {read[0], read[1]};
        else
            FieldCodec<Vector2>::Read(value, flat.ToJson(), context);
    }
};

template <> struct FlatFieldCodec<Vector3>
{
    static void Read(Vector3& value, const FlatValue& flat, ReadContext& context)
    {
        if (float read[3]; Detail::PlainFloats(flat, read, 3))
            value = {read[0], read[1], read[2]};
        else
            FieldCodec<Vector3>::Read(value, flat.ToJson(), context);
    }
};

template <DescribedRecord R> struct FlatFieldCodec<R, void>
{
    static void Read(R& value, const FlatValue& flat, ReadContext& context)
    {
        ReadRecordFields(&value, RecordInfoOf<R>(), flat, context);
    }
};

template <class T> struct FlatFieldCodec<Ref<T>, void>
{
    static void Read(Ref<T>& value, const FlatValue& flat, ReadContext& context)
    {
        std::optional<Guid> guid;
        std::optional<std::int64_t> id;
        if (Detail::PlainReference(flat, guid, id))
            FieldCodec<Ref<T>>::Assign(value, context.ResolveReference(guid, id, Detail::ExpectedTypeOf<T>()), context);
        else
            FieldCodec<Ref<T>>::Read(value, flat.ToJson(), context);
    }
};

template <class T, class Allocator> struct FlatFieldCodec<std::vector<T, Allocator>, void>
{
    // Element by element as FieldCodec<std::vector<T>> reads them.
    static void Read(std::vector<T, Allocator>& value, const FlatValue& flat, ReadContext& context)
    {
        if (!flat.IsArray())
        {
            FieldCodec<std::vector<T, Allocator>>::Read(value, flat.ToJson(), context);
            return;
        }
        std::vector<T, Allocator> read;
        read.reserve(flat.Size());
        for (std::size_t i = 0; i < flat.Size(); ++i)
        {
            ReadContext::Scope scope(context, i);
            T element{};
            FlatFieldCodec<T>::Read(element, flat[i], context);
            read.push_back(std::move(element));
        }
        value = std::move(read);
    }
};

} // namespace Engine
