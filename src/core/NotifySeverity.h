#pragma once
// How serious a log message is. Higher is more severe; a logger passes messages at or above its threshold.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Tarn::Core
{

enum class NotifySeverity : std::int32_t
{
    Trace = 0,
    Debug = 1,
    Warning = 2,
    Error = 3,
};
TARN_ENUM(NotifySeverity, "Tarn.Core.NotifySeverity", Trace, Debug, Warning, Error)

} // namespace Tarn::Core
