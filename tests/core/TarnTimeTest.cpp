/*
 * Checks how a time span is turned into short text of days, hours, minutes and seconds, given as a
 * number of seconds or as a chrono duration. Fractions are cut off, not rounded.
 */
#include "core/TarnTime.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using Tarn::Core::TarnTime;

TEST(TarnTimeTest, PrettyPrintTable)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Units that are zero are left out, and the space belongs to the larger unit, so 60 prints
    // with a trailing space. 90061 is 86400 + 3600 + 60 + 1.
    for (const Case& c :
         {Case{0.5, "less than a second"}, Case{0, "less than a second"}, Case{-3600, "less than a second"},
          Case{1, "1s"}, Case{59.9, "59s"}, Case{60, "1m "}, Case{3661, "1h 1m 1s"}, Case{7200, "2h "},
          Case{86400, "1d "}, Case{90061, "1d 1h 1m 1s"}, Case{100 * 86400.0 + 59, "100d 59s"}})
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(c.text, TarnTime::PrettyPrint(c.seconds));
    }
}

TEST(TarnTimeTest, DurationsPrintLikeSeconds)
{
    using namespace std::chrono_literals;
    EXPECT_EQ("less than a second", TarnTime::PrettyPrint(999ms));
    EXPECT_EQ("2h ", TarnTime::PrettyPrint(2h));
    EXPECT_EQ("1m 1s", TarnTime::PrettyPrint(61'500'000us));
    EXPECT_EQ("1h 1m 1s", TarnTime::PrettyPrint(std::chrono::duration<double>(3661.5)));
    EXPECT_EQ("less than a second", TarnTime::PrettyPrint(std::chrono::duration<float>(0.99f)));
}

TEST(TarnTimeTest, SpansWithoutAWholeNumberOfSecondsAreRefused)
{
    // The last value is finite, but far beyond what a 64-bit count of seconds can hold.
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300})
    {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(TarnTime::PrettyPrint(seconds), Engine::ArgumentOutOfRangeException);
    }
}
