#pragma once
// Notify: a named, leveled logger. Each class that logs keeps one, obtained once from NotifyManager under
// its full type name:
//
//   static inline const Notify log = NotifyManager::GetInstance<ScriptPlayer>();
//   log.Warning(this, "No Graph specified for Play");          // source form: the object is the context
//   log.Error("Missing bank {0} at {1:F2}s", bankName, time);  // message form: no context
//
// A line reads "[Logger.Name]: message". A message passes when its severity reaches the logger's threshold
// (its override, else NotifyManager::MinimumSeverity) and a processor is registered for the severity; a
// filtered call costs a compare and a bit test, and formats nothing. With arguments the message is a
// composite format (Engine::Format); without any it is taken verbatim, braces included. Error lines carry
// the call stack on the following lines.
//
// Trace and Debug log only in development builds (TARN_DEVELOPMENT, the CMake option CORVALE_DEVELOPMENT).
// In release builds their bodies are empty, so calls format and filter nothing; arguments are still
// evaluated, so keep them free of costly work.

#include "core/NotifyProcessor.h"
#include "core/NotifySeverity.h"
#include "platform/core/Format.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarn::Core
{

#if defined(TARN_DEVELOPMENT)
inline constexpr bool NotifyDevelopmentBuild = true;
#else
inline constexpr bool NotifyDevelopmentBuild = false;
#endif

/// The message argument of the message form: anything text-like, but not nullptr (that is a source).
template <class S>
concept NotifyMessage = std::convertible_to<const S&, std::string_view> && !std::is_null_pointer_v<S>;

class Notify
{
public:
    const std::string& Name() const noexcept { return state_->name; }

    template <NotifyMessage S, class... A> void Trace(const S& msg, const A&... args) const
    {
        if constexpr (NotifyDevelopmentBuild)
            Log(nullptr, NotifySeverity::Trace, false, msg, args...);
    }
    template <class... A> void Trace(const Engine::Object* source, std::string_view msg, const A&... args) const
    {
        if constexpr (NotifyDevelopmentBuild)
            Log(source, NotifySeverity::Trace, false, msg, args...);
    }

    template <NotifyMessage S, class... A> void Debug(const S& msg, const A&... args) const
    {
        if constexpr (NotifyDevelopmentBuild)
            Log(nullptr, NotifySeverity::Debug, false, msg, args...);
    }
    template <class... A> void Debug(const Engine::Object* source, std::string_view msg, const A&... args) const
    {
        if constexpr (NotifyDevelopmentBuild)
            Log(source, NotifySeverity::Debug, false, msg, args...);
    }

    template <NotifyMessage S, class... A> void Warning(const S& msg, const A&... args) const
    {
        Log(nullptr, NotifySeverity::Warning, false, msg, args...);
    }
    template <class... A> void Warning(const Engine::Object* source, std::string_view msg, const A&... args) const
    {
        Log(source, NotifySeverity::Warning, false, msg, args...);
    }

    template <NotifyMessage S, class... A> void Error(const S& msg, const A&... args) const
    {
        Log(nullptr, NotifySeverity::Error, true, msg, args...);
    }
    template <class... A> void Error(const Engine::Object* source, std::string_view msg, const A&... args) const
    {
        Log(source, NotifySeverity::Error, true, msg, args...);
    }

    /// An error that a looping story would repeat on every pass, such as a missing service: logged as an
    /// Error the first time this logger gets this message text (the format, before its arguments),
    /// afterwards at Debug level. The memory of what was reported is reset when the logging setup changes.
    template <class... A> void ErrorOnce(const Engine::Object* source, std::string_view msg, const A&... args) const
    {
        if (FirstReport(msg))
            Error(source, msg, args...);
        else
            Debug(source, msg, args...);
    }

    /// Copies of one logger compare equal; loggers of the same name made after ClearNotifyCache do not.
    bool operator==(const Notify& other) const noexcept { return state_ == other.state_; }

private:
    friend class NotifyManager;

    static constexpr int SeverityCount = 4;

    // What the logger last read from NotifyManager; stale once the manager's generation moves on.
    struct State
    {
        std::string name;
        std::string prefix; // "[name]: "
        std::uint64_t generation = 0;
        unsigned allowed = 0; // bit per severity: passes the filter
        std::array<std::shared_ptr<const std::vector<NotifyProcessor>>, SeverityCount> processors;
        // The message texts ErrorOnce has reported as errors.
        std::vector<std::string> reportedOnce;
    };

    explicit Notify(std::string name);

    bool Allows(NotifySeverity severity) const
    {
        if (state_->generation != generation_)
            Refresh();
        return (state_->allowed >> static_cast<unsigned>(severity)) & 1u;
    }

    template <class... A>
    void Log(const Engine::Object* source, NotifySeverity severity, bool generateTrace, std::string_view rawMessage,
             const A&... args) const
    {
        if (!Allows(severity))
            return;
        const std::array<Engine::FormatArg, sizeof...(A)> list{Engine::FormatArg(args)...};
        Dispatch(source, severity, generateTrace, rawMessage, list);
    }

    void Refresh() const;
    // True the first time since the last Refresh that `rawMessage` is reported through ErrorOnce.
    bool FirstReport(std::string_view rawMessage) const;
    // Formats the message (verbatim without arguments), prefixes it and hands it to each processor.
    void Dispatch(const Engine::Object* source, NotifySeverity severity, bool generateTrace,
                  std::string_view rawMessage, std::span<const Engine::FormatArg> args) const;

    // Moves on with every configuration change of NotifyManager.
    static inline std::uint64_t generation_ = 1;
    // Messages being dispatched (outputs may log), and the lists a refresh replaced meanwhile: a
    // dispatch goes through its logger's list without holding a reference of its own.
    static inline int dispatching_ = 0;
    static inline std::vector<std::shared_ptr<const std::vector<NotifyProcessor>>> retired_;

    std::shared_ptr<State> state_;
};

} // namespace Tarn::Core
