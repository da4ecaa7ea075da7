/*
 * Turns a number of seconds into short readable text. The double entry point rejects values that
 * cannot be converted, answers anything below one second with fixed text, and hands the truncated
 * rest to the integer formatter.
 */
#include "core/TarnTime.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

#include <cmath>

namespace Tarn::Core
{

std::string TarnTime::PrettyPrint(double timeInSeconds)
{
    // 2^63 is exactly representable; anything at or past it cannot become a whole number of seconds.
    constexpr double limit = 9223372036854775808.0;
    // NaN needs its own test because it compares false with limit and would reach the integer
    // conversion, which is undefined for it.
    if (std::isnan(timeInSeconds) || std::fabs(timeInSeconds) >= limit)
        throw Engine::ArgumentOutOfRangeException("timeInSeconds", Engine::FormatDouble(timeInSeconds),
                                                  "The time span must be a finite number of seconds.");
    if (timeInSeconds < 1.0)
        return std::string(LessThanASecond);
    return PrettyPrintWholeSeconds(static_cast<std::int64_t>(timeInSeconds));
}

std::string TarnTime::PrettyPrintWholeSeconds(std::int64_t seconds)
{
    // Days are unbounded while the other units wrap: 90061 splits into 1, 1, 1 and 1.
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t rest = seconds % 60;
    std::string text;
    if (days > 0)
        text += Engine::Format("{0}d ", days);
    if (hours > 0)
        text += Engine::Format("{0}h ", hours);
    if (minutes > 0)
        text += Engine::Format("{0}m ", minutes);
    if (rest > 0)
        text += Engine::Format("{0}s", rest);
    return text;
}

} // namespace Tarn::Core
