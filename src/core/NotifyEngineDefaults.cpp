/*
 * Empties the processor lists, then connects each severity to an engine log output through one
 * shared formatter.
 */
#include "core/NotifyEngineDefaults.h"

#include "core/NotifyManager.h"

namespace Tarn::Core
{

void NotifyEngineDefaults::DefaultEngineSetup()
{
    NotifyManager::ClearProcessors();
    constexpr std::string_view standard = "Standard";
    // Must precede the AddLogger calls, which resolve the name at once and fall back to the
    // default formatter for an unknown one.
    NotifyManager::AddLogFormatter(standard, std::make_shared<RawFormat>());
    auto information = std::make_shared<EngineLogOutput>();
    NotifyManager::AddLogger(standard, NotifySeverity::Trace, information);
    NotifyManager::AddLogger(standard, NotifySeverity::Debug, information);
    NotifyManager::AddLogger(standard, NotifySeverity::Warning, std::make_shared<EngineWarningOutput>());
    NotifyManager::AddLogger(standard, NotifySeverity::Error, std::make_shared<EngineErrorOutput>());
}

} // namespace Tarn::Core
