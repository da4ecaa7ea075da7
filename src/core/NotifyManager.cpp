/*
 * Keeps loggers, thresholds, formatters and processors in one registry, reached through State,
 * which runs the default setup on first use. Methods that alter thresholds or processors edit the
 * registry and then call Changed to move a generation number on. A logger caches its filter result
 * and processor lists, compares that number when it logs, and asks IsLogAllowed and ProcessorList
 * again once it has moved. Thresholds can also come from a settings object or asset, or make a
 * round trip through the stored settings as text.
 */
#include "core/NotifyManager.h"

#include "core/NotifyEngineDefaults.h"
#include "core/NotifySettings.h"
#include "platform/assets/Resources.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/StoredSettings.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace Tarn::Core
{

namespace
{

// Keeps its entries in insertion order, because the stored override text lists them in that order. The
// maps stay small (a few formatters and overrides, one logger per class), so a scan is enough.
template <class V> class OrderedMap
{
public:
    // The pointer goes into the vector, so it holds only until the next Set, Erase or Clear;
    // callers use it at once or copy the value.
    V* Find(std::string_view key)
    {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Replacing a value keeps the key's first position: setting A, B and then A again leaves the
    // order A, B with A's new value.
    void Set(std::string_view key, V value)
    {
        if (V* existing = Find(key))
            *existing = std::move(value);
        else
            entries_.emplace_back(std::string(key), std::move(value));
    }
    void Erase(std::string_view key)
    {
        std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
    }
    void Clear() { entries_.clear(); }
    const std::vector<std::pair<std::string, V>>& Entries() const { return entries_; }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& entry : entries_)
            keys.push_back(entry.first);
        return keys;
    }

private:
    std::vector<std::pair<std::string, V>> entries_;
};

using ProcessorListPtr = std::shared_ptr<const std::vector<NotifyProcessor>>;

struct Registry
{
    bool setUp = false;
    NotifySeverity minimumSeverity = NotifySeverity::Debug;
    std::shared_ptr<INotifyFormatter> defaultFormatter = std::make_shared<RawFormat>();
    OrderedMap<Notify> notifyCache;
    OrderedMap<NotifySeverity> severityOverrides;
    OrderedMap<std::shared_ptr<INotifyFormatter>> formatters;
    // Each list is replaced, never changed in place, so a message being dispatched keeps its list.
    std::map<NotifySeverity, ProcessorListPtr> loggerMap;
};

// Never destroyed: loggers in other classes' statics may still log while the program exits.
Registry& State()
{
    static Registry& registry = *new Registry();
    if (!registry.setUp)
    {
        // Set first: the default setup calls back into the manager.
        registry.setUp = true;
        // Runs outside the static's initializer because ClearProcessors and AddLogger enter State
        // again, and re-entering an initializer that is still running is undefined. With setUp
        // already true, those inner calls just return the registry.
        NotifyEngineDefaults::DefaultEngineSetup();
    }
    return registry;
}

// Rejects null on registration, because Notify::Dispatch later calls the formatter and the logger
// through their pointers without a check.
template <class T> std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* name)
{
    if (!value)
        throw Engine::ArgumentNullException(name);
    return value;
}

} // namespace

void NotifyManager::Changed()
{
    // Allows and FirstReport compare this number with the one their logger last saw and refresh on
    // a difference. A change to thresholds or processors that skipped this step would not reach
    // loggers that have already cached their state.
    ++Notify::generation_;
}

Notify NotifyManager::GetInstance(std::string_view notifyName)
{
    Registry& registry = State();
    if (Notify* cached = registry.notifyCache.Find(notifyName))
        return *cached;
    // The cached logger and the returned one are copies sharing one state, so a refresh through
    // either serves both. That state starts at generation 0 while the manager's count starts at 1,
    // so the first use reads the current setup.
    Notify created{std::string(notifyName)};
    registry.notifyCache.Set(notifyName, created);
    return created;
}

Notify NotifyManager::GetInstance(const Engine::TypeInfo& type)
{
    return GetInstance(std::string_view(type.FullName()));
}

NotifySeverity NotifyManager::MinimumSeverity()
{
    return State().minimumSeverity;
}

void NotifyManager::SetMinimumSeverity(NotifySeverity severity)
{
    State().minimumSeverity = severity;
    Changed();
}

void NotifyManager::SetMinimumSeverity(std::string_view notifyName, NotifySeverity severity)
{
    State().severityOverrides.Set(notifyName, severity);
    Changed();
}

void NotifyManager::SetMinimumSeverity(const Engine::TypeInfo& type, NotifySeverity severity)
{
    SetMinimumSeverity(std::string_view(type.FullName()), severity);
}

void NotifyManager::ClearMinimumSeverity(std::string_view notifyName)
{
    State().severityOverrides.Erase(notifyName);
    Changed();
}

void NotifyManager::ClearMinimumOverrides()
{
    State().severityOverrides.Clear();
    Changed();
}

NotifyManager::OverrideMap NotifyManager::MinimumSeverityOverrides()
{
    return State().severityOverrides.Entries();
}

bool NotifyManager::IsLogAllowed(NotifySeverity severity, std::string_view logName)
{
    Registry& registry = State();
    // Names match as a whole, so an override for "A" does not reach "A.B". An override replaces
    // the global threshold and may be looser: with Debug globally and Trace for one logger, that
    // logger's Trace messages pass this comparison.
    const NotifySeverity* found = registry.severityOverrides.Find(logName);
    const NotifySeverity threshold = found ? *found : registry.minimumSeverity;
    if (severity < threshold)
        return false;
    auto it = registry.loggerMap.find(severity);
    return it != registry.loggerMap.end() && !it->second->empty();
}

std::shared_ptr<INotifyFormatter> NotifyManager::DefaultFormatter()
{
    return State().defaultFormatter;
}

void NotifyManager::SetDefaultFormatter(std::shared_ptr<INotifyFormatter> formatter)
{
    // No Changed call is needed: existing processors hold the formatter they were given, so only
    // later AddLogger calls pick this one up.
    State().defaultFormatter = Required(std::move(formatter), "formatter");
}

void NotifyManager::AddLogFormatter(std::string_view name, std::shared_ptr<INotifyFormatter> formatter)
{
    State().formatters.Set(name, Required(std::move(formatter), "formatter"));
}

std::shared_ptr<INotifyFormatter> NotifyManager::GetFormatter(std::string_view name)
{
    Registry& registry = State();
    if (name.empty())
        return registry.defaultFormatter;
    const auto* found = registry.formatters.Find(name);
    return found ? *found : registry.defaultFormatter;
}

void NotifyManager::AddLogger(std::string_view formatter, NotifySeverity severity,
                              std::shared_ptr<INotifyLogger> logger)
{
    Registry& registry = State();
    // Built before the map is touched, so a null logger throws without leaving an empty slot
    // behind, which IsLogAllowed would dereference.
    NotifyProcessor processor{GetFormatter(formatter), Required(std::move(logger), "logger")};
    ProcessorListPtr& slot = registry.loggerMap[severity];
    // Copies the list and extends the copy, since loggers share the old one. Adding a third
    // processor makes a new list of three, while a logger that holds the list of two uses it until
    // its next refresh.
    auto list =
        slot ? std::make_shared<std::vector<NotifyProcessor>>(*slot) : std::make_shared<std::vector<NotifyProcessor>>();
    list->push_back(std::move(processor));
    slot = std::move(list);
    Changed();
}

void NotifyManager::AddLogger(NotifySeverity severity, std::shared_ptr<INotifyLogger> logger)
{
    AddLogger(std::string_view(), severity, std::move(logger));
}

ProcessorListPtr NotifyManager::ProcessorList(NotifySeverity severity)
{
    const Registry& registry = State();
    auto it = registry.loggerMap.find(severity);
    // Null means that nothing is registered for the severity; Notify::Dispatch and GetProcessors
    // both test for it.
    return it == registry.loggerMap.end() ? nullptr : it->second;
}

std::vector<NotifyProcessor> NotifyManager::GetProcessors(NotifySeverity severity)
{
    ProcessorListPtr list = ProcessorList(severity);
    return list ? *list : std::vector<NotifyProcessor>();
}

void NotifyManager::ClearProcessors()
{
    // Drops only the registry's references. A list stays alive while a logger's state or the
    // retired lists of a running dispatch still hold it. Formatters stay registered.
    State().loggerMap.clear();
    Changed();
}

void NotifyManager::ClearNotifyCache()
{
    // Loggers already handed out own their state and still follow the generation number, so no
    // Changed call is needed. A later request for the same name gets a separate state with its own
    // ErrorOnce memory.
    State().notifyCache.Clear();
}

std::vector<std::string> NotifyManager::InstanceNames()
{
    return State().notifyCache.Keys();
}

std::vector<std::string> NotifyManager::FormatterNames()
{
    return State().formatters.Keys();
}

NotifySeverity NotifyManager::TryParseSeverity(std::string_view text)
{
    if (auto value = Engine::EnumOf<NotifySeverity>().Parse(text, true))
        return static_cast<NotifySeverity>(*value);
    throw Engine::ArgumentException("Requested value '" + std::string(text) + "' was not found.", "value");
}

bool NotifyManager::IsValidSeverity(std::string_view text)
{
    try
    {
        TryParseSeverity(text);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void NotifyManager::InitFromLocalSettings(const NotifySettings& settings)
{
    // Each setter overwrites what was there, so the last entry for a repeated name decides its
    // threshold.
    SetMinimumSeverity(settings.GlobalMinimumSeverity);
    for (const NotifyOverrideData& entry : settings.InstanceSettings)
        SetMinimumSeverity(std::string_view(entry.NotifyName), entry.MinimumSeverity);
}

void NotifyManager::InitFromSettingsAsset(std::string_view path)
{
    // A missing asset leaves the thresholds as they are instead of failing the caller's start-up.
    if (const auto* settings = Engine::Resources::Load<NotifySettings>(path))
        InitFromLocalSettings(*settings);
    else
        GetInstance<NotifyManager>().Warning("No NotifySettings asset at the resource path \"{0}\".", path);
}

void NotifyManager::InitFromStoredSettings()
{
    // Applied before the override text is read, so the global threshold takes effect even when
    // that text turns out to be malformed.
    SetMinimumSeverity(static_cast<NotifySeverity>(
        Engine::StoredSettings::GetInt(MinSeverityPref(), static_cast<int>(NotifySeverity::Debug))));
    const std::string text = Engine::StoredSettings::GetString(SeverityOverridePref());
    // PersistStoredSettings writes an empty text when there are no overrides. Without this return
    // the loop would find no bar in it and throw.
    if (text.empty())
        return;
    std::string_view rest(text);
    while (true)
    {
        // For "A|3,B|2" the first pass finds the comma at 3, takes "A|3" and leaves "B|2"; the
        // second finds no comma, takes the rest and ends the loop. A trailing comma leaves an
        // empty last entry, which throws for its missing bar.
        const auto comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        const auto bar = entry.find('|');
        if (bar == std::string_view::npos)
            throw Engine::IndexOutOfRangeException();
        std::string_view number = entry.substr(bar + 1);
        // Only the field after the first bar counts: "A|3|x" gives "3".
        number = number.substr(0, number.find('|'));
        int value = 0;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole field must be a number, so "3x", which stops early, and an empty field both
        // throw.
        if (error != std::errc() || end != number.data() + number.size())
            throw Engine::FormatException();
        SetMinimumSeverity(entry.substr(0, bar), static_cast<NotifySeverity>(value));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
}

void NotifyManager::PersistStoredSettings()
{
    const Registry& registry = State();
    std::string text;
    for (const auto& [name, severity] : registry.severityOverrides.Entries())
    {
        if (!text.empty())
            text += ',';
        text += name;
        text += '|';
        text += std::to_string(static_cast<int>(severity));
    }
    // Both keys are written each time, so an empty text replaces overrides stored earlier.
    Engine::StoredSettings::SetInt(MinSeverityPref(), static_cast<int>(registry.minimumSeverity));
    Engine::StoredSettings::SetString(SeverityOverridePref(), text);
    Engine::StoredSettings::Save();
}

void NotifyManager::ClearStoredSettings()
{
    // Touches only the stored values; the thresholds in memory stay in force.
    Engine::StoredSettings::DeleteKey(MinSeverityPref());
    Engine::StoredSettings::DeleteKey(SeverityOverridePref());
    Engine::StoredSettings::Save();
}

void NotifyManager::ResetForTests()
{
    Registry& registry = State();
    registry.minimumSeverity = NotifySeverity::Debug;
    registry.defaultFormatter = std::make_shared<RawFormat>();
    registry.notifyCache.Clear();
    registry.severityOverrides.Clear();
    // Must come before the default setup, which registers its "Standard" formatter again.
    registry.formatters.Clear();
    registry.loggerMap.clear();
    NotifyEngineDefaults::DefaultEngineSetup();
    Changed();
}

} // namespace Tarn::Core
