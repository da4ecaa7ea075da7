#pragma once
// TarnTime: human-readable time spans for messages and debug displays.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tarn::Core
{

class TarnTime
{
public:
    TarnTime() = delete;

    /// "less than a second" below one second (negative spans included); otherwise the whole days,
    /// hours, minutes and seconds that are above zero, as "{0}d {0}h {0}m {0}s" with the absent parts
    /// left out: 3661 s gives "1h 1m 1s", 60 s gives "1m " (trailing blank kept). Fractions are dropped.
    template <class Rep, class Period> static std::string PrettyPrint(std::chrono::duration<Rep, Period> span)
    {
        if constexpr (std::is_floating_point_v<Rep>)
            return PrettyPrint(std::chrono::duration<double>(span).count());
        else
        {
            if (span < std::chrono::seconds(1))
                return std::string(LessThanASecond);
            return PrettyPrintWholeSeconds(std::chrono::duration_cast<std::chrono::seconds>(span).count());
        }
    }

    /// The same for a span of `timeInSeconds`; NaN, infinities and spans past the 64-bit range of
    /// seconds throw ArgumentOutOfRangeException for "timeInSeconds".
    static std::string PrettyPrint(double timeInSeconds);

private:
    static constexpr std::string_view LessThanASecond = "less than a second";
    static std::string PrettyPrintWholeSeconds(std::int64_t seconds);
};

} // namespace Tarn::Core
