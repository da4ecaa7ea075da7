#pragma once
// NotifyManager: the process-wide registry of loggers, thresholds, formatters and processors. It sets
// itself up on first use (global threshold Debug, the engine-log outputs of NotifyEngineDefaults) and can
// be changed at any time; a change takes effect from the next message, for loggers already handed out too.
// All calls belong on the frame-loop thread.

#include "core/Notify.h"
#include "core/NotifyProcessor.h"
#include "core/NotifySeverity.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{
class TypeInfo;
}

namespace Tarn::Core
{

class NotifySettings;

class NotifyManager
{
public:
    /// Per-logger thresholds in the order they were first set.
    using OverrideMap = std::vector<std::pair<std::string, NotifySeverity>>;

    static constexpr std::string_view TypeFullName = "Tarn.Core.NotifyManager";

    NotifyManager() = delete;

    /// The logger of that name, created on first request and cached.
    static Notify GetInstance(std::string_view notifyName);
    /// The logger named after the type's full dotted name.
    static Notify GetInstance(const Engine::TypeInfo& type);
    /// The logger named T::TypeFullName (given by TARN_OBJECT, or declared by a class that only logs).
    template <class T> static Notify GetInstance() { return GetInstance(std::string_view(T::TypeFullName)); }

    /// The global threshold, used by loggers without an override.
    static NotifySeverity MinimumSeverity();
    static void SetMinimumSeverity(NotifySeverity severity);

    /// Adds or replaces the override of one logger.
    static void SetMinimumSeverity(std::string_view notifyName, NotifySeverity severity);
    static void SetMinimumSeverity(const Engine::TypeInfo& type, NotifySeverity severity);
    template <class T> static void SetMinimumSeverity(NotifySeverity severity)
    {
        SetMinimumSeverity(std::string_view(T::TypeFullName), severity);
    }
    static void ClearMinimumSeverity(std::string_view notifyName);
    static void ClearMinimumOverrides();
    static OverrideMap MinimumSeverityOverrides();

    /// True when `severity` reaches the logger's threshold and a processor is registered for it.
    static bool IsLogAllowed(NotifySeverity severity, std::string_view logName);

    /// Used for processors whose formatter name is empty or not registered.
    static std::shared_ptr<INotifyFormatter> DefaultFormatter();
    static void SetDefaultFormatter(std::shared_ptr<INotifyFormatter> formatter);
    /// Registers or replaces a named formatter. Processors added earlier keep the one they got.
    static void AddLogFormatter(std::string_view name, std::shared_ptr<INotifyFormatter> formatter);

    /// Appends a processor for `severity`; the formatter is looked up by name now, not when logging.
    static void AddLogger(std::string_view formatter, NotifySeverity severity, std::shared_ptr<INotifyLogger> logger);
    static void AddLogger(NotifySeverity severity, std::shared_ptr<INotifyLogger> logger);
    /// A copy of the processors of `severity` in registration order; empty when none is registered.
    static std::vector<NotifyProcessor> GetProcessors(NotifySeverity severity);
    /// Removes every processor, which silences every logger.
    static void ClearProcessors();

    /// Forgets the cached loggers; later requests make new ones, and the old ones keep working.
    static void ClearNotifyCache();
    /// Names of the cached loggers, in creation order.
    static std::vector<std::string> InstanceNames();
    /// Names of the registered formatters, in registration order.
    static std::vector<std::string> FormatterNames();

    /// The severity named by `text`, ignoring case ("error" gives Error). Throws ArgumentException for a
    /// text that names no severity; numbers are not names.
    static NotifySeverity TryParseSeverity(std::string_view text);
    static bool IsValidSeverity(std::string_view text);

    /// Takes the global threshold from the settings, then sets the override of each entry in list order
    /// (later entries for one name win). Existing overrides stay.
    static void InitFromLocalSettings(const NotifySettings& settings);
    /// Loads the NotifySettings asset at the resource path ("Config/Notify") of the current project and
    /// applies it as InitFromLocalSettings does; without such an asset it logs a warning and changes nothing.
    static void InitFromSettingsAsset(std::string_view path);
    /// Reads the global threshold ("NOTIFY_MinSeverity", default Debug) and the overrides
    /// ("NOTIFY_SeverityOverrides": "name|3,other|2") from the stored settings. Existing overrides stay.
    /// A malformed entry throws, FormatException for a bad number, IndexOutOfRangeException for an entry
    /// without "|", after the entries before it were applied.
    static void InitFromStoredSettings();
    /// Writes the global threshold and the overrides to the stored settings and saves them.
    static void PersistStoredSettings();
    /// Deletes both stored keys and saves the stored settings.
    static void ClearStoredSettings();

    /// Back to the start-up state: threshold Debug, a fresh default formatter, no cached loggers, no
    /// overrides, and the default engine setup.
    static void ResetForTests();

private:
    friend class Notify;

    static std::shared_ptr<const std::vector<NotifyProcessor>> ProcessorList(NotifySeverity severity);
    static std::shared_ptr<INotifyFormatter> GetFormatter(std::string_view name);
    static std::string_view MinSeverityPref() { return "NOTIFY_MinSeverity"; }
    static std::string_view SeverityOverridePref() { return "NOTIFY_SeverityOverrides"; }
    static void Changed();
};

/// The logger of T (named T::TypeFullName), made on first use and shared by every caller.
template <class T> const Notify& LoggerOf()
{
    static const Notify log = NotifyManager::GetInstance<T>();
    return log;
}

} // namespace Tarn::Core
