/*
 * Checks how stored logger settings are applied at start-up. The tests put a minimum severity and
 * an override text into in-memory settings, call ApplyStoredLoggerSettings and look at the
 * thresholds in NotifyManager and at the log. A malformed text is reported as an error and not
 * thrown.
 */
#include "core/LoggingStartup.h"
#include "core/NotifyManager.h"
#include "platform/serialization/StoredSettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Tarn::Core;
using Engine::StoredSettings;

class LoggingStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NotifyManager::ResetForTests();
        StoredSettings::UseMemory();
    }
    void TearDown() override
    {
        NotifyManager::ResetForTests();
        StoredSettings::UseMemory();
    }

    Testing::LogCapture log;
};

TEST_F(LoggingStartupTest, AMalformedOverrideTextKeepsTheEarlierEntriesAndStartUpGoesOn)
{
    StoredSettings::SetInt("NOTIFY_MinSeverity", 2);
    // Entries are applied from left to right. "A.B|3" takes effect, "Broken" has no bar and stops
    // the reading, so "C.D|2" is not reached.
    StoredSettings::SetString("NOTIFY_SeverityOverrides", "A.B|3,Broken,C.D|2");
    ApplyStoredLoggerSettings();
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Warning);
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), (NotifyManager::OverrideMap{{"A.B", NotifySeverity::Error}}));
    ASSERT_EQ(log.Errors().size(), 1u);
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(log.Errors()[0].rfind("[Tarn.Core.NotifyManager]: The stored logger thresholds", 0), 0u)
        << log.Errors()[0];
}

TEST_F(LoggingStartupTest, WellFormedSettingsApplyQuietly)
{
    StoredSettings::SetString("NOTIFY_SeverityOverrides", "A.B|3");
    ApplyStoredLoggerSettings();
    // No minimum severity was stored here, so it is Debug.
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Debug);
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), (NotifyManager::OverrideMap{{"A.B", NotifySeverity::Error}}));
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
