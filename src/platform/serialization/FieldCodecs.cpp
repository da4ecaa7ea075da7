/*
 * Converts field values to and from authored JSON. A codec's Read hands the JSON to helpers in
 * Detail that check shape and range and return an optional or a bool, and it assigns its field
 * only once it has a result. The helper that finds the mismatch reports it to the ReadContext, so
 * callers pass the failure up without a second warning. PlainFloats and PlainReference serve the
 * flat documents instead: they report nothing and answer false, after which the flat codecs
 * convert the value to JSON and run the ordinary codec for its messages. Listeners are read in two
 * steps, target and method first, because the method found decides how the argument is read.
 */
#include "platform/serialization/FieldCodecs.h"

#include <array>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine
{

namespace Detail
{

namespace
{
// Names only the kind of the JSON value, not its contents. Messages about a number of the right
// kind but the wrong size use json.dump() instead, so that the author sees the number itself.
std::string Found(const Json& json)
{
    return ", found " + std::string(DescribeJsonKind(json));
}

// The texts that stand for the values JSON numbers cannot hold.
std::optional<double> NonFiniteFromText(const std::string& text)
{
    // The spellings are matched exactly, case included: "nan" or "+Infinity" gives nothing here,
    // and ReadNumber then reports the string as it would any other text.
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// The caller must already know that the value is not finite, since a finite 5 would come out as
// "Infinity". JSON has no literal for these values and the library would dump them as null, so
// they are stored as text that NonFiniteFromText turns back.
Json NonFiniteText(double value)
{
    // NaN has to be tested first: every comparison with it is false, so the sign test below would
    // label it "-Infinity".
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// An integral float within the int64 range, as an int64.
std::optional<std::int64_t> IntegralFloat(double value)
{
    // 2^63 is exactly representable; every double below it in magnitude converts safely.
    constexpr double limit = 9223372036854775808.0;
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // refused as well. The lower limit is included because -2^63 is an int64, the upper is
    // excluded because 2^63 is not. 3.0 passes as 3, while 3.5 differs from its truncation and
    // gives nothing.
    if (!(value >= -limit && value < limit) || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}
} // namespace

// Brings the three ways the JSON library holds a number to one int64 and then applies the range
// once. For a range of -128 to 127, 100 and 100.0 both give 100, while 200 and 1.5 are reported
// and give nothing.
std::optional<std::int64_t> ReadSigned(const Json& json, std::int64_t min, std::int64_t max, ReadContext& context)
{
    std::optional<std::int64_t> number;
    bool tooLarge = false;
    // Must come before is_number_integer(), which is also true for unsigned values. Reading
    // 9223372036854775808 as an int64 would wrap to a negative number that could then pass the
    // range test.
    if (json.is_number_unsigned())
    {
        const auto unsignedValue = json.get<std::uint64_t>();
        // Compared as unsigned, so the cast on the next line cannot overflow. This relies on max
        // not being negative, since a negative max would turn into a huge unsigned limit.
        if (unsignedValue <= static_cast<std::uint64_t>(max))
            number = static_cast<std::int64_t>(unsignedValue);
        else
            tooLarge = true;
    }
    else if (json.is_number_integer())
        number = json.get<std::int64_t>();
    else if (json.is_number_float())
        number = IntegralFloat(json.get<double>());
    if (!tooLarge && number && *number >= min && *number <= max)
        return number;
    // Any number that failed gets the range message, one with a fraction included; other kinds are
    // described by kind alone.
    if (json.is_number())
        context.Warn("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
                     json.dump());
    else
        context.Warn("expected an integer" + Found(json));
    return std::nullopt;
}

// The unsigned counterpart of ReadSigned. Values above the int64 range are kept exact when the
// library holds them as unsigned integers, because they are never taken through double or int64.
std::optional<std::uint64_t> ReadUnsigned(const Json& json, std::uint64_t max, ReadContext& context)
{
    std::optional<std::uint64_t> number;
    // The parser stores non-negative integers as unsigned, so this is the usual branch. The signed
    // branch covers values the library holds as signed, and its sign test keeps -1 from turning
    // into 18446744073709551615.
    if (json.is_number_unsigned())
        number = json.get<std::uint64_t>();
    else if (json.is_number_integer() && json.get<std::int64_t>() >= 0)
        number = static_cast<std::uint64_t>(json.get<std::int64_t>());
    else if (json.is_number_float())
        if (auto integral = IntegralFloat(json.get<double>()); integral && *integral >= 0)
            number = static_cast<std::uint64_t>(*integral);
    if (number && *number <= max)
        return number;
    if (json.is_number())
        context.Warn("expected an integer from 0 to " + std::to_string(max) + ", found " + json.dump());
    else
        context.Warn("expected an integer" + Found(json));
    return std::nullopt;
}

// Integers are accepted and converted to double, so one beyond 2^53 may be rounded:
// 9007199254740993 reads as 9007199254740992. A string other than the three special texts falls
// through to the warning.
std::optional<double> ReadNumber(const Json& json, ReadContext& context)
{
    if (json.is_number())
        return json.get<double>();
    if (json.is_string())
        if (auto special = NonFiniteFromText(json.get_ref<const std::string&>()))
            return special;
    context.Warn("expected a number" + Found(json));
    return std::nullopt;
}

std::optional<float> ReadFloat(const Json& json, ReadContext& context)
{
    const auto number = ReadNumber(json, context);
    if (!number)
        return std::nullopt;
    // Infinity and NaN that came from their texts are let through on purpose; only finite numbers
    // that would turn into infinity are refused. 3.4028235e38 is kept as the largest float,
    // whereas 1e39 is reported.
    if (std::isfinite(*number) && std::fabs(*number) >= FloatOverflow)
    {
        context.Warn("expected a number within the float range, found " + json.dump());
        return std::nullopt;
    }
    return static_cast<float>(*number);
}

Json WriteFloat(float value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // The shortest text that reads back as this float, so 0.1f is stored as 0.1, not as the
    // nearest double's 0.10000000149011612.
    char text[32];
    // One byte is held back for the terminator, which to_chars does not write and strtod needs.
    const auto written = std::to_chars(text, text + sizeof(text) - 1, value);
    *written.ptr = '\0';
    const double shortest = std::strtod(text, nullptr);
    // The text is the shortest for a float, but strtod yields a double and follows the C locale's
    // decimal point. Should the result not narrow back to the same float, the exact widening below
    // is stored instead: longer text, same value.
    if (static_cast<float>(shortest) == value)
        return shortest;
    return static_cast<double>(value);
}

Json WriteDouble(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return value;
}

// The `expected` text is used only for a wrong shape. A bad element is reported by ReadFloat,
// inside the scope of its index.
bool ReadFloatArray(const Json& json, float* out, std::size_t count, std::string_view expected, ReadContext& context)
{
    // An array of the wrong length is reported with its number of values, anything else with its
    // kind. For [1, 2] where a Vector3 is wanted the message ends in ", found 2 values".
    if (!json.is_array() || json.size() != count)
    {
        context.Warn("expected " + std::string(expected) +
                     (json.is_array() ? ", found " + std::to_string(json.size()) + " values" : Found(json)));
        return false;
    }
    // get_ref throws when the type does not match, so the array test above has to come first.
    const Json::array_t& values = json.get_ref<const Json::array_t&>();
    float read[4];
    for (std::size_t i = 0; i < count; ++i)
    {
        ReadContext::Scope scope(context, i);
        auto value = ReadFloat(values[i], context);
        if (!value)
            return false;
        read[i] = *value;
    }
    // The caller's floats are written only after the loop has ended. With [1, "x", 3] the second
    // element returns false and `out` still holds what it held before.
    std::copy(read, read + count, out);
    return true;
}

// Goes through WriteFloat for each element, so components get the short text and the special texts
// just as single floats do.
Json WriteFloatArray(std::initializer_list<float> values)
{
    Json array = Json::array();
    for (float value : values)
        array.push_back(WriteFloat(value));
    return array;
}

// Names are looked up in `info` and are not compared with min and max; the limits apply to numbers
// only. A number within the limits is accepted even if no member has it, which matches the codec's
// Write, where a value without a name is stored as its number.
std::optional<std::int64_t> ReadEnum(const Json& json, const EnumInfo& info, std::int64_t min, std::int64_t max,
                                     ReadContext& context)
{
    if (json.is_string())
    {
        const auto& name = json.get_ref<const std::string&>();
        // The plain lookup goes first, so its match wins over whatever the second form of Parse
        // would find. Only when both give nothing is the text reported.
        if (auto value = info.Parse(name))
            return value;
        if (auto value = info.Parse(name, true))
            return value;
        context.Warn("expected a member of " + info.FullName() + ", found \"" + name + "\"");
        return std::nullopt;
    }
    if (json.is_number())
        return ReadSigned(json, min, max, context);
    context.Warn("expected a member name or number" + Found(json));
    return std::nullopt;
}

// Fills `out` while it checks, so after a false result the first elements may already be
// overwritten. The flat vector codecs pass a local array and drop it in that case, which leaves
// their field untouched until the JSON codec decides.
bool PlainFloats(const FlatValue& flat, float* out, std::size_t count)
{
    if (!flat.IsArray() || flat.Size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        // As ReadFloat takes them: a parsed number is finite, and only the float range needs a look.
        const auto number = flat[i].Number();
        if (!number || std::fabs(*number) >= FloatOverflow)
            return false;
        out[i] = static_cast<float>(*number);
    }
    return true;
}

// Any key besides "id" and "guid", or a value that does not convert, makes the answer false. By
// then `guid` or `id` may already be set, so a caller must use them only after true;
// FlatFieldCodec<Ref<T>> otherwise starts again from the JSON.
bool PlainReference(const FlatValue& flat, std::optional<Guid>& guid, std::optional<std::int64_t>& id)
{
    if (!flat.IsObject() || flat.Size() == 0 || flat.Size() > 2)
        return false;
    for (std::size_t i = 0; i < flat.Size(); ++i)
        if (flat.Key(i) == "id")
        {
            id = flat[i].Int64();
            if (!id)
                return false;
        }
        else if (const auto text = flat[i].String(); flat.Key(i) == "guid" && text)
        {
            // A text that does not parse is not reported here. False sends the caller to
            // ReadReference, which receives the whole value.
            guid = Guid::Parse(*text);
            if (!guid)
                return false;
        }
        else
            return false;
    return true;
}

} // namespace Detail

using Detail::ReadFloatArray;
using Detail::WriteFloatArray;

// Numbers do not count as booleans: 0 or 1 is reported and the field keeps its value.
void FieldCodec<bool>::Read(bool& value, const Json& json, ReadContext& context)
{
    if (json.is_boolean())
        value = json.get<bool>();
    else
        context.Warn("expected true or false" + Detail::Found(json));
}

void FieldCodec<std::string>::Read(std::string& value, const Json& json, ReadContext& context)
{
    if (json.is_string())
        value = json.get<std::string>();
    else
        context.Warn("expected a string" + Detail::Found(json));
}

void FieldCodec<Vector2>::Read(Vector2& value, const Json& json, ReadContext& context)
{
    float read[2];
    if (ReadFloatArray(json, read, 2, "[x, y]", context))
        value = {read[0], read[1]};
}

// The order of the components here must stay that of Read, as the JSON holds bare numbers without
// names. The same goes for the other array codecs below.
Json FieldCodec<Vector2>::Write(const Vector2& value, WriteContext&)
{
    return WriteFloatArray({value.x, value.y});
}

void FieldCodec<Vector3>::Read(Vector3& value, const Json& json, ReadContext& context)
{
    float read[3];
    if (ReadFloatArray(json, read, 3, "[x, y, z]", context))
        value = {read[0], read[1], read[2]};
}

Json FieldCodec<Vector3>::Write(const Vector3& value, WriteContext&)
{
    return WriteFloatArray({value.x, value.y, value.z});
}

void FieldCodec<Vector4>::Read(Vector4& value, const Json& json, ReadContext& context)
{
    float read[4];
    if (ReadFloatArray(json, read, 4, "[x, y, z, w]", context))
        value = {read[0], read[1], read[2], read[3]};
}

Json FieldCodec<Vector4>::Write(const Vector4& value, WriteContext&)
{
    return WriteFloatArray({value.x, value.y, value.z, value.w});
}

void FieldCodec<Quaternion>::Read(Quaternion& value, const Json& json, ReadContext& context)
{
    float read[4];
    // The Euler form counts only when it is the sole key. An object that holds anything beside
    // "euler" falls to the general message below rather than having the extra key ignored.
    if (json.is_object() && json.size() == 1 && json.contains("euler"))
    {
        ReadContext::Scope scope(context, "euler");
        // Indexing a const Json needs a key that exists, which contains() has established. Only
        // three of the four slots are filled in this form.
        if (ReadFloatArray(json["euler"], read, 3, "[x, y, z] Euler angles in degrees", context))
            value = Quaternion::Euler(read[0], read[1], read[2]);
        return;
    }
    if (!json.is_array())
    {
        context.Warn("expected [x, y, z, w] or {\"euler\": [x, y, z]}" + Detail::Found(json));
        return;
    }
    // The four numbers are passed on as read; nothing here normalises them.
    if (ReadFloatArray(json, read, 4, "[x, y, z, w]", context))
        value = {read[0], read[1], read[2], read[3]};
}

Json FieldCodec<Quaternion>::Write(const Quaternion& value, WriteContext&)
{
    return WriteFloatArray({value.x, value.y, value.z, value.w});
}

// Components are not limited to 0 to 1, so 2.5 is kept as it is.
void FieldCodec<Color>::Read(Color& value, const Json& json, ReadContext& context)
{
    float read[4];
    if (ReadFloatArray(json, read, 4, "[r, g, b, a]", context))
        value = {read[0], read[1], read[2], read[3]};
}

Json FieldCodec<Color>::Write(const Color& value, WriteContext&)
{
    return WriteFloatArray({value.r, value.g, value.b, value.a});
}

namespace
{
// An array of four integers from `min` to `max`; nothing (reported as not `expected`) otherwise.
std::optional<std::array<std::int64_t, 4>> ReadFourIntegers(const Json& json, std::int64_t min, std::int64_t max,
                                                            std::string_view expected, ReadContext& context)
{
    // A wrong length is described by kind only, so an array of three integers is reported with the
    // expected form and the kind found, without its count.
    if (!json.is_array() || json.size() != 4)
    {
        context.Warn("expected " + std::string(expected) + Detail::Found(json));
        return std::nullopt;
    }
    std::array<std::int64_t, 4> read{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        ReadContext::Scope scope(context, i);
        auto element = Detail::ReadSigned(json[i], min, max, context);
        if (!element)
            return std::nullopt;
        read[i] = *element;
    }
    return read;
}
} // namespace

void FieldCodec<Color32>::Read(Color32& value, const Json& json, ReadContext& context)
{
    // The range of 0 to 255 is what makes the narrowing casts lossless: 256 is reported by
    // ReadSigned and the whole colour stays as it was.
    if (auto read = ReadFourIntegers(json, 0, 255, "[r, g, b, a] with integers from 0 to 255", context))
        value = {static_cast<std::uint8_t>((*read)[0]), static_cast<std::uint8_t>((*read)[1]),
                 static_cast<std::uint8_t>((*read)[2]), static_cast<std::uint8_t>((*read)[3])};
}

Json FieldCodec<Color32>::Write(const Color32& value, WriteContext&)
{
    return Json::array({value.r, value.g, value.b, value.a});
}

void FieldCodec<Rect>::Read(Rect& value, const Json& json, ReadContext& context)
{
    float read[4];
    if (ReadFloatArray(json, read, 4, "[x, y, width, height]", context))
        value = {read[0], read[1], read[2], read[3]};
}

Json FieldCodec<Rect>::Write(const Rect& value, WriteContext&)
{
    return WriteFloatArray({value.x, value.y, value.width, value.height});
}

void FieldCodec<Bounds>::Read(Bounds& value, const Json& json, ReadContext& context)
{
    float read[6];
    if (ReadFloatArray(json, read, 6, "[centre x, y, z, extents x, y, z]", context))
        value = {{read[0], read[1], read[2]}, {read[3], read[4], read[5]}};
}

Json FieldCodec<Bounds>::Write(const Bounds& value, WriteContext&)
{
    return WriteFloatArray(
        {value.center.x, value.center.y, value.center.z, value.extents.x, value.extents.y, value.extents.z});
}

void FieldCodec<RectOffset>::Read(RectOffset& value, const Json& json, ReadContext& context)
{
    // The limits are those of int, so the casts below cannot change a value that ReadSigned let
    // through.
    constexpr std::int64_t min = std::numeric_limits<int>::min();
    constexpr std::int64_t max = std::numeric_limits<int>::max();
    if (auto read = ReadFourIntegers(json, min, max, "[left, right, top, bottom]", context))
        value = {static_cast<int>((*read)[0]), static_cast<int>((*read)[1]), static_cast<int>((*read)[2]),
                 static_cast<int>((*read)[3])};
}

Json FieldCodec<RectOffset>::Write(const RectOffset& value, WriteContext&)
{
    return Json::array({value.left, value.right, value.top, value.bottom});
}

// Builds the complete key list before touching the curve, so one bad key leaves the old curve in
// place. An unknown key beside "keys" is only a warning, and reading goes on.
void FieldCodec<AnimationCurve>::Read(AnimationCurve& value, const Json& json, ReadContext& context)
{
    if (!json.is_object() || !json.contains("keys"))
    {
        context.Warn("expected {\"keys\": [[time, value, inTangent, outTangent], ...]}" + Detail::Found(json));
        return;
    }
    for (const auto& [key, unused] : json.items())
        if (key != "keys")
        {
            ReadContext::Scope scope(context, key);
            context.Warn("unknown key of a curve");
        }
    // Opened after the loop above, so that warnings about unknown keys are raised outside the
    // "keys" scope.
    ReadContext::Scope keysScope(context, "keys");
    const Json& keys = json["keys"];
    if (!keys.is_array())
    {
        context.Warn("expected an array of keys" + Detail::Found(keys));
        return;
    }
    std::vector<Keyframe> read;
    read.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        ReadContext::Scope scope(context, i);
        float key[4];
        if (!ReadFloatArray(keys[i], key, 4, "[time, value, inTangent, outTangent]", context))
            return;
        read.emplace_back(key[0], key[1], key[2], key[3]);
    }
    // Keys are handed over in the order they are stored, without sorting here. An empty array is
    // valid and replaces the curve with one built from no keys.
    value = AnimationCurve(std::move(read));
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value, WriteContext&)
{
    Json keys = Json::array();
    for (const Keyframe& key : value.keys)
        keys.push_back(WriteFloatArray({key.time, key.value, key.inTangent, key.outTangent}));
    // The library reads a braced list of pairs that start with a string as an object, so this
    // gives {"keys": [...]} and not a nested array.
    return Json{{"keys", std::move(keys)}};
}

void FieldCodec<Guid>::Read(Guid& value, const Json& json, ReadContext& context)
{
    if (!json.is_string())
    {
        context.Warn("expected a GUID text" + Detail::Found(json));
        return;
    }
    const auto& text = json.get_ref<const std::string&>();
    // Empty text is accepted without a warning and resets the field, as the counterpart of Write,
    // which stores an empty Guid as empty text. Testing it before Parse keeps the result
    // independent of how Parse treats such text.
    if (text.empty())
    {
        value = Guid();
        return;
    }
    if (auto parsed = Guid::Parse(text))
        value = *parsed;
    else
        context.Warn("expected a GUID text, found \"" + text + "\"");
}

Json FieldCodec<Guid>::Write(const Guid& value, WriteContext&)
{
    return value.IsEmpty() ? std::string() : value.ToString();
}

namespace Detail
{

namespace
{
// The stored argument as the kind the method takes; nothing (reported) when the value does not fit.
std::optional<ListenerArgument> ReadArgument(const Json& json, ArgumentKind kind, ReadContext& context)
{
    switch (kind)
    {
    // A value stored for a method that takes no argument is ignored without a report.
    case ArgumentKind::None:
        return ListenerArgument{};
    case ArgumentKind::Bool:
        if (json.is_boolean())
            return ListenerArgument{json.get<bool>()};
        break;
    case ArgumentKind::Int:
        // ReadSigned has reported a failure already, so this case returns directly; leaving
        // through break would add a second warning.
        if (auto value = ReadSigned(json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), context))
            return ListenerArgument{static_cast<int>(*value)};
        return std::nullopt;
    case ArgumentKind::Float:
    {
        float value = 0;
        if (!json.is_number())
            break;
        FieldCodec<float>::Read(value, json, context);
        return ListenerArgument{value};
    }
    case ArgumentKind::String:
        if (json.is_string())
            return ListenerArgument{json.get<std::string>()};
        break;
    case ArgumentKind::Object:
        // No expected type is passed, and the result is wrapped whatever it refers to, so this
        // case does not reject a listener.
        return ListenerArgument{context.ReadReference(json, nullptr)};
    }
    context.Warn("expected an argument the method takes, found " + std::string(DescribeJsonKind(json)));
    return std::nullopt;
}

// What a method gets from a listener that stores no argument: its parameter type's empty value.
ListenerArgument EmptyArgumentOf(ArgumentKind kind)
{
    // Each kind other than None yields a value of its own type, not an empty argument. One effect
    // is that an int method read without an "argument" holds 0, and WritePersistedListeners then
    // stores "argument": 0.
    switch (kind)
    {
    case ArgumentKind::None:
        break;
    case ArgumentKind::Bool:
        return ListenerArgument{false};
    case ArgumentKind::Int:
        return ListenerArgument{0};
    case ArgumentKind::Float:
        return ListenerArgument{0.0f};
    case ArgumentKind::String:
        return ListenerArgument{std::string()};
    case ArgumentKind::Object:
        return ListenerArgument{Ref<Object>()};
    }
    return ListenerArgument{};
}

// Appends at most one listener. A missing target is only reported and the entry stays in the list,
// but without a method text, or with an argument that does not fit, nothing is appended.
void ReadListener(std::vector<PersistedListener>& listeners, const Json& json, ReadContext& context)
{
    if (!json.is_object())
    {
        context.Warn("expected a listener object, found " + std::string(DescribeJsonKind(json)));
        return;
    }
    PersistedListener listener;
    if (auto target = json.find("target"); target != json.end() && !target->is_null())
    {
        ReadContext::Scope scope(context, "target");
        listener.Target = context.ReadReference(*target, nullptr);
    }
    else
        context.Warn("a listener needs a \"target\" reference");
    auto method = json.find("method");
    if (method == json.end() || !method->is_string())
    {
        context.Warn("a listener needs a \"method\" text");
        return;
    }
    listener.Method = method->get<std::string>();
    // Only a JSON true turns this on; any other value, such as 1, gives false without a warning.
    // Without the key the member keeps its default.
    if (auto dynamic = json.find("dynamic"); dynamic != json.end())
        listener.Dynamic = dynamic->is_boolean() && dynamic->get<bool>();

    // The method decides the argument's kind (a stored 1 may be an int or a float); a listener whose
    // target is missing keeps its data and is skipped, with a warning, when the hook runs.
    const MethodInfo* found = listener.Target ? listener.Target->GetType().FindMethod(listener.Method) : nullptr;
    // Reported only when there is a target to ask; a missing target has had its own warning above.
    if (listener.Target && found == nullptr)
        context.Warn("'" + listener.Target->GetType().FullName() + "' has no method '" + listener.Method +
                     "' that authored hooks can call");
    // For a dynamic listener a stored "argument" is not looked at, so it cannot cause the entry to
    // be dropped.
    if (found != nullptr && !listener.Dynamic)
    {
        if (auto argument = json.find("argument"); argument != json.end())
        {
            ReadContext::Scope scope(context, "argument");
            auto read = ReadArgument(*argument, found->Argument, context);
            // ReadArgument has already reported the reason. Returning here drops this listener
            // alone, and the caller goes on with the next entry.
            if (!read)
                return;
            listener.Argument = std::move(*read);
        }
        else
            listener.Argument = EmptyArgumentOf(found->Argument);
    }
    listeners.push_back(std::move(listener));
}

Json WriteArgument(const ListenerArgument& argument, WriteContext& context)
{
    return std::visit(
        [&context](const auto& value) -> Json
        {
            using T = std::decay_t<decltype(value)>;
            // The stored alternative decides the form. Floats take the codec's route to get the
            // short text, 0.1 for 0.1f, and references need the context; the remaining
            // alternatives convert to JSON directly.
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, float>)
                return FieldCodec<float>::Write(value, context);
            else if constexpr (std::is_same_v<T, Ref<Object>>)
                return context.WriteReference(value.GetIfPresent());
            else
                return value;
        },
        argument);
}
} // namespace

// Replaces the list as a whole, but judges entries one by one. If the second of three entries has
// no method, the result holds the first and the third, so positions in the list need not match
// those in the JSON. A value that is not an array leaves the old list alone.
void ReadPersistedListeners(std::vector<PersistedListener>& listeners, const Json& json, ReadContext& context)
{
    if (!json.is_array())
    {
        context.Warn("expected an array of listeners, found " + std::string(DescribeJsonKind(json)));
        return;
    }
    std::vector<PersistedListener> read;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        ReadContext::Scope scope(context, i);
        ReadListener(read, json[i], context);
    }
    listeners = std::move(read);
}

Json WritePersistedListeners(const std::vector<PersistedListener>& listeners, WriteContext& context)
{
    Json array = Json::array();
    for (const PersistedListener& listener : listeners)
    {
        Json entry{{"target", context.WriteReference(listener.Target.GetIfPresent())}, {"method", listener.Method}};
        // The optional keys are left out when they would say nothing: "argument" for an empty
        // argument, "dynamic" for false. "target" and "method" are written for every listener,
        // even one whose target is not present.
        if (!std::holds_alternative<std::monostate>(listener.Argument))
            entry["argument"] = WriteArgument(listener.Argument, context);
        if (listener.Dynamic)
            entry["dynamic"] = true;
        array.push_back(std::move(entry));
    }
    return array;
}

} // namespace Detail

} // namespace Engine
