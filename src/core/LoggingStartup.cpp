/*
 * Loads the stored logger thresholds and turns a standard exception into a logged error.
 */
#include "core/LoggingStartup.h"

#include "core/NotifyManager.h"

#include <exception>

namespace Tarn::Core
{

void ApplyStoredLoggerSettings()
{
    try
    {
        NotifyManager::InitFromStoredSettings();
    }
    catch (const std::exception& error)
    {
        // The thresholds applied before the fault already decide whether this line passes.
        NotifyManager::GetInstance<NotifyManager>().Error(
            "The stored logger thresholds \"NOTIFY_SeverityOverrides\" are malformed ({0}); the entries before "
            "the fault were applied.",
            error.what());
    }
}

} // namespace Tarn::Core
