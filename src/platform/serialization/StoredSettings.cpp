/*
 * Keeps one process-wide map from text keys to int, float or text values and copies it to and from
 * a versioned JSON file. Getters look up through Find and setters store through Put, so both work
 * on memory alone. UseFile fills the map through Load, which checks the document's frame and hands
 * each entry to ReadValue; Save walks the map the other way. Each stored entry names its kind, so
 * a float 2 comes back as a float.
 */
#include "platform/serialization/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/serialization/Serialization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace Engine
{

namespace
{

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

constexpr int FileVersion = 1;

struct Store
{
    ValueMap values;
    std::optional<std::filesystem::path> file;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// get_if gives null when the entry holds another kind, so the getters treat a wrong kind like an
// absent key. The pointer leads into the map and lasts only until that entry is replaced or
// erased.
template <class T> const T* Find(std::string_view key)
{
    const ValueMap& values = TheStore().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Assigning the whole variant lets a key change its kind. A std::string key is built only for a
// new entry, since std::less<> lets the map compare with the view itself.
void Put(std::string_view key, Value value)
{
    ValueMap& values = TheStore().values;
    if (auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
}

std::string Describe(const std::filesystem::path& file)
{
    return EscapedName(file.string());
}

// The double that prints shortest while still converting back to exactly `value`, so the file reads
// "0.1" rather than "0.10000000149011612".
double StorableFloat(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, result.ptr, shortest);
    // Going through double rounds twice, so the result is narrowed again as a check; a value that
    // does not come back exactly is stored as the plainly widened float.
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

std::optional<Value> ReadValue(const Json& entry)
{
    if (!entry.is_object() || entry.size() != 1)
        return std::nullopt;
    const auto only = entry.begin();
    const std::string& kind = only.key();
    const Json& value = only.value();
    // A JSON 2.0 is not an integer here and is refused. Unsigned numbers are compared as unsigned
    // because 18446744073709551615 read as signed would turn into -1 and pass; 2147483648 is the
    // first value too large.
    if (kind == "int" && value.is_number_integer())
    {
        // Non-negative numbers parse as unsigned; either way the value must fit an int.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <=
                                                           static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                                     : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits)
            return std::nullopt;
        return Value(value.get<int>());
    }
    if (kind == "float" && value.is_number())
    {
        double number = value.get<double>();
        // Must come before the cast, since converting a double beyond float's range is undefined:
        // 1e39 is refused.
        if (std::abs(number) > std::numeric_limits<float>::max())
            return std::nullopt;
        return Value(static_cast<float>(number));
    }
    if (kind == "string" && value.is_string())
        return Value(value.get<std::string>());
    return std::nullopt;
}

ValueMap Load(const std::filesystem::path& file)
{
    std::error_code error;
    // Only a file known to be absent is passed over silently; when the check itself fails, control
    // goes on to the parse below, which reports a file it cannot read.
    if (!std::filesystem::exists(file, error) && !error)
        return {};
    std::string problem;
    const std::optional<Json> document = ParseDocumentFile(file.string(), Describe(file), problem, MaxSmallFileBytes);
    if (!document)
    {
        Log::Warning(problem + "; starting with no stored settings.");
        return {};
    }

    // For a root that is not an object both iterators become end(), so the single test below
    // covers a wrong root and a missing key before either iterator is dereferenced.
    const auto version = document->is_object() ? document->find("version") : document->end();
    const auto values = document->is_object() ? document->find("values") : document->end();
    if (version == document->end() || values == document->end() || !values->is_object())
    {
        Log::Warning(Describe(file) +
                     ": expected {\"version\": 1, \"values\": {...}}; starting with no stored settings.");
        return {};
    }
    if (*version != FileVersion)
    {
        Log::Warning(Describe(file) + ": version " + BriefJson(*version) +
                     " is not supported (expected 1); starting with no stored settings.");
        return {};
    }

    ValueMap read;
    for (const auto& [key, entry] : values->items())
    {
        // One bad entry does not cost the others. It never enters the map, though, so the next
        // Save drops it from the file as well.
        if (auto value = ReadValue(entry))
            read.emplace(key, std::move(*value));
        else
            Log::Warning(Describe(file) + ": values." + key + ": expected {\"int\": n} with n a 32-bit integer, " +
                         "{\"float\": x} or {\"string\": \"text\"}; the value is left out.");
    }
    return read;
}

} // namespace

int StoredSettings::GetInt(std::string_view key, int defaultValue)
{
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue)
{
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue)
{
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int value)
{
    Put(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

// True for a value of any kind, so a getter for another kind can still return its default.
bool StoredSettings::HasKey(std::string_view key)
{
    const ValueMap& values = TheStore().values;
    return values.find(key) != values.end();
}

void StoredSettings::DeleteKey(std::string_view key)
{
    ValueMap& values = TheStore().values;
    if (auto it = values.find(key); it != values.end())
        values.erase(it);
}

void StoredSettings::DeleteAll()
{
    TheStore().values.clear();
}

void StoredSettings::Save()
{
    const Store& store = TheStore();
    if (!store.file)
        return;
    // Starts as an object rather than null: an empty store must be written as {}, because Load
    // refuses a "values" that is not an object.
    Json values = Json::object();
    for (const auto& [key, value] : store.values)
    {
        if (const int* number = std::get_if<int>(&value))
            values[key] = {{"int", *number}};
        else if (const float* real = std::get_if<float>(&value))
            values[key] = {{"float", StorableFloat(*real)}};
        else
            values[key] = {{"string", std::get<std::string>(value)}};
    }
    Json document = {{"version", FileVersion}, {"values", std::move(values)}};
    // Texts that are not valid UTF-8 cannot go into JSON as they are; their bad bytes become U+FFFD
    // rather than losing the whole file.
    std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string failure = WriteFileAtomically(*store.file, text);
    if (!failure.empty())
        Log::Warning(Describe(*store.file) + ": the stored settings cannot be saved: " + failure);
}

// Unsaved changes to the previous store are dropped, not written. Load has to run before the path
// is moved into the store, and the path is kept even when loading fails, so the next Save replaces
// that file.
void StoredSettings::UseFile(std::filesystem::path file)
{
    Store& store = TheStore();
    store.values = Load(file);
    store.file = std::move(file);
}

void StoredSettings::UseMemory()
{
    Store& store = TheStore();
    store.values.clear();
    store.file.reset();
}

std::filesystem::path StoredSettings::DefaultFile()
{
    // An unset variable and an empty one both give an empty view, so each falls through to the
    // next choice.
    auto variable = [](const char* name)
    {
        const char* value = std::getenv(name);
        return std::string_view(value ? value : "");
    };
    if (auto explicitFile = variable("CORVALE_SETTINGS"); !explicitFile.empty())
        return std::filesystem::path(explicitFile);
    if (auto dataHome = variable("XDG_DATA_HOME"); !dataHome.empty() && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "corvale" / "settings.json";
    if (auto home = variable("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "corvale" / "settings.json";
    return "settings.json";
}

} // namespace Engine
