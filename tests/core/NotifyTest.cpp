/*
 * Checks the notify system from the logger handle to the final output. A message passes the
 * threshold for its severity and logger name, is formatted, and then goes to the outputs
 * registered for that severity, which by default write to the engine log. Thresholds can also come
 * from stored settings or from a settings asset. All of this is static state in NotifyManager, so
 * the fixture resets it around each test and keeps the stored settings in memory. Some results
 * depend on whether the build is a development build.
 */
#include "core/CoreTypes.h"
#include "core/NotifyEngineDefaults.h"
#include "core/NotifyManager.h"
#include "core/NotifySettings.h"
#include "platform/assets/Project.h"
#include "platform/serialization/StoredSettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace
{

using namespace Tarn::Core;
using Engine::LogLevel;
using Engine::StoredSettings;
using Overrides = NotifyManager::OverrideMap;

class NotifyTest : public ::testing::Test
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

// A new empty folder, removed with the object.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in the buffer itself, so the string must be
        // writable, and path is taken from it after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvale-notify-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// A fixed text from ToString makes it visible when an object is formatted as an argument.
class Named : public Engine::Object
{
public:
    std::string ToString() const override { return "named"; }
};

// Records what reaches it, and runs `onLog` (once) the first time.
class RecordingOutput final : public INotifyLogger
{
public:
    void Log(const Engine::Object* source, std::string_view msg) override
    {
        lines.push_back({source, std::string(msg)});
        // exchange empties onLog before the action runs. A message logged by the action can come
        // back to this output, and it must not start the action again.
        if (auto action = std::exchange(onLog, nullptr))
            action();
    }
    std::vector<std::pair<const Engine::Object*, std::string>> lines;
    std::function<void()> onLog;
};

class TaggingFormat final : public INotifyFormatter
{
public:
    explicit TaggingFormat(std::string tag) : tag_(std::move(tag)) {}
    std::string Format(NotifySeverity, std::string msg, std::string_view trace) override
    {
        // The view is copied into a string because the text behind it need not outlive the call.
        traces.emplace_back(trace);
        return tag_ + msg;
    }
    std::vector<std::string> traces;

private:
    std::string tag_;
};

TEST_F(NotifyTest, DefaultsWriteWarningsAndErrorsToTheEngineLog)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    logger.Warning("hello");
    logger.Error("hello");

    const auto& lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Level, LogLevel::Warning);
    EXPECT_EQ(lines[0].Text, "[A.B]: hello");
    EXPECT_EQ(lines[1].Level, LogLevel::Error);
    EXPECT_EQ(lines[1].FirstLine(), "[A.B]: hello");
    // An error line is the message, a line break and then the call stack. The 1 stands for the
    // line break, so the text must hold something beyond it. This is why tests of errors compare
    // FirstLine or Errors.
    EXPECT_GT(lines[1].Text.size(), lines[1].FirstLine().size() + 1) << "the call stack follows the message";
}

TEST_F(NotifyTest, TraceAndDebugLogOnlyInDevelopmentBuilds)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    Named object;
    logger.Trace("trace"); // below the default threshold
    logger.Debug("debug {0}", 1);
    logger.Debug(&object, "at {0}", object);
    // Lowering the threshold lets the second trace through, while the first one above was dropped.
    // In a development build three lines remain.
    NotifyManager::SetMinimumSeverity(NotifySeverity::Trace);
    logger.Trace(nullptr, "trace");
    if constexpr (!NotifyDevelopmentBuild)
    {
        // Placeholder 5 does not exist for a single argument, so any attempt to format this text
        // would throw.
        EXPECT_NO_THROW(logger.Debug("{5}", 1)) << "nothing is formatted";
        EXPECT_TRUE(log.Lines().empty());
        return;
    }
    const auto& lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, "[A.B]: debug 1");
    EXPECT_EQ(lines[1].Text, "[A.B]: at named");
    EXPECT_EQ(lines[1].Context, &object);
    EXPECT_EQ(lines[2].Text, "[A.B]: trace");
    for (const auto& line : lines)
        EXPECT_EQ(line.Level, LogLevel::Info);
}

TEST_F(NotifyTest, AnErrorALoopRepeatsIsAnErrorOnceThenDebug)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    const Notify other = NotifyManager::GetInstance("C.D");
    for (int pass = 1; pass <= 3; ++pass)
    {
        // A repeat is recognised by the logger and the text before formatting. The pass number
        // changes the final message but not the template, so passes 2 and 3 count as repeats,
        // while the same text from the other logger is an error of its own.
        logger.ErrorOnce(nullptr, "No Service on the application; pass {0} goes on without it.", pass);
        other.ErrorOnce(nullptr, "No Service on the application; pass {0} goes on without it.", pass);
    }
    logger.ErrorOnce(nullptr, "No Other on the application.");

    std::vector<std::pair<LogLevel, std::string>> seen;
    for (const auto& line : log.Lines())
        seen.emplace_back(line.Level, line.FirstLine());
    using Seen = std::vector<std::pair<LogLevel, std::string>>;
    const Seen errors = {{LogLevel::Error, "[A.B]: No Service on the application; pass 1 goes on without it."},
                         {LogLevel::Error, "[C.D]: No Service on the application; pass 1 goes on without it."}};
    // The expected list has the two first errors, in development builds the four repeats as
    // information lines, and the error with a different text. That makes seven lines there and
    // three elsewhere.
    Seen expected = errors;
    if constexpr (NotifyDevelopmentBuild)
        for (const char* name : {"A.B", "C.D"})
            for (int pass = 2; pass <= 3; ++pass)
                expected.emplace_back(LogLevel::Info, Engine::Format("[{0}]: No Service on the application; pass {1} "
                                                                     "goes on without it.",
                                                                     name, pass));
    expected.emplace_back(LogLevel::Error, "[A.B]: No Other on the application.");
    // The list is built by logger and then by pass, while the log alternates between the loggers.
    // Sorting both sides removes that difference.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);

    // Setting a threshold makes the system forget which errors were reported, so a text seen
    // before is an error again.
    NotifyManager::SetMinimumSeverity(NotifySeverity::Debug); // a change of the setup: reported again
    log.Clear();
    logger.ErrorOnce(nullptr, "No Other on the application.");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
}

TEST_F(NotifyTest, SourceAndMessageFormsPickTheRightOverload)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    Named object;
    // A typed null pointer and a literal nullptr must both be taken as an absent source, not as
    // the message.
    const Engine::Object* none = nullptr;

    logger.Warning(&object, "at {0}", 3);
    logger.Warning(nullptr, "x {0}", 1);
    logger.Warning(none, "plain");
    // Two character strings in a row: the first is the message and the second its argument.
    logger.Warning("y {0}", "z");
    logger.Warning(std::string("text"));
    logger.Error(&object, "e {0}", object);

    const auto& lines = log.Lines();
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::pair<const Engine::Object*, std::string>> expected = {
        {&object, "[A.B]: at 3"}, {nullptr, "[A.B]: x 1"},  {nullptr, "[A.B]: plain"},
        {nullptr, "[A.B]: y z"},  {nullptr, "[A.B]: text"}, {&object, "[A.B]: e named"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(lines[i].Context, expected[i].first) << i;
        EXPECT_EQ(lines[i].FirstLine(), expected[i].second);
    }
}

TEST_F(NotifyTest, MessagesWithoutArgumentsAreVerbatim)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    logger.Warning("a {0} } {");
    // Doubled braces become single ones when arguments are given. The line above has no arguments
    // and keeps its braces untouched.
    logger.Warning("{0} {{x}}", 1);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"[A.B]: a {0} } {", "[A.B]: 1 {x}"}));

    EXPECT_THROW(logger.Warning("{1}", 1), Engine::FormatException);
    // The threshold is tested before formatting, so the same bad placeholder that threw above does
    // no harm once Warning is filtered out.
    NotifyManager::SetMinimumSeverity("A.B", NotifySeverity::Error);
    EXPECT_NO_THROW(logger.Warning("{1}", 1)) << "a filtered message is not formatted";
}

TEST_F(NotifyTest, ThresholdsApplyToLoggersAlreadyHandedOut)
{
    const Notify ab = NotifyManager::GetInstance("A.B");
    const Notify cd = NotifyManager::GetInstance("C.D");
    // Logs one warning through each handle and returns the texts that got through. Both handles
    // were fetched before any threshold changed, so they have to follow later changes.
    auto warnAll = [&]
    {
        log.Clear();
        ab.Warning("ab");
        cd.Warning("cd");
        return log.Warnings();
    };
    using Texts = std::vector<std::string>;
    const Texts both = {"[A.B]: ab", "[C.D]: cd"};

    EXPECT_EQ(warnAll(), both);
    NotifyManager::SetMinimumSeverity("A.B", NotifySeverity::Error);
    EXPECT_EQ(warnAll(), Texts{"[C.D]: cd"});
    EXPECT_FALSE(NotifyManager::IsLogAllowed(NotifySeverity::Warning, "A.B"));
    NotifyManager::ClearMinimumSeverity("A.B");
    EXPECT_EQ(warnAll(), both);

    // An override wins in both directions. Before, it was stricter than the global threshold; here
    // the global one is Error and the override still lets the warnings of C.D through. Clearing
    // the overrides leaves Error for both.
    NotifyManager::SetMinimumSeverity(NotifySeverity::Error);
    NotifyManager::SetMinimumSeverity("C.D", NotifySeverity::Warning);
    EXPECT_EQ(warnAll(), Texts{"[C.D]: cd"});
    NotifyManager::ClearMinimumOverrides();
    EXPECT_EQ(warnAll(), Texts{});
    EXPECT_TRUE(NotifyManager::IsLogAllowed(NotifySeverity::Error, "A.B"));
}

TEST_F(NotifyTest, ClearProcessorsSilencesEveryLogger)
{
    const Notify logger = NotifyManager::GetInstance("A.B");
    NotifyManager::ClearProcessors();
    logger.Warning("w");
    logger.Error("e");
    EXPECT_TRUE(log.Lines().empty());
    // With no output registered, even Error counts as not allowed, whatever the thresholds say.
    EXPECT_FALSE(NotifyManager::IsLogAllowed(NotifySeverity::Error, "A.B"));
    EXPECT_TRUE(NotifyManager::GetProcessors(NotifySeverity::Error).empty());

    // The standard outputs come back, and the handle fetched before the clearing works with them
    // again.
    NotifyEngineDefaults::DefaultEngineSetup();
    logger.Error("e");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[A.B]: e"});
}

// Not an engine object: the static TypeFullName is all it offers, and GetInstance takes the
// logger's name from it.
struct OnlyLogs
{
    static constexpr std::string_view TypeFullName = "Testing.OnlyLogs";
};

TEST_F(NotifyTest, LoggersAreCachedByName)
{
    EXPECT_EQ(NotifyManager::GetInstance("X.Y"), NotifyManager::GetInstance("X.Y"));
    // The type, its registered type information and its full name all lead to the same logger.
    EXPECT_EQ(NotifyManager::GetInstance<NotifySettings>(), NotifyManager::GetInstance("Tarn.Core.NotifySettings"));
    EXPECT_EQ(NotifyManager::GetInstance(NotifySettings::StaticType()), NotifyManager::GetInstance<NotifySettings>());
    EXPECT_EQ(NotifyManager::GetInstance<OnlyLogs>().Name(), "Testing.OnlyLogs");
    // Names are listed in the order of their first request, and asking again adds no second entry.
    EXPECT_EQ(NotifyManager::InstanceNames(),
              (std::vector<std::string>{"X.Y", "Tarn.Core.NotifySettings", "Testing.OnlyLogs"}));

    const Notify old = NotifyManager::GetInstance("X.Y");
    // Clearing the cache breaks the identity but not the old handle. A new request makes a
    // different logger with the same name, and the threshold set afterwards applies to both, since
    // it is kept by name.
    NotifyManager::ClearNotifyCache();
    EXPECT_TRUE(NotifyManager::InstanceNames().empty());
    const Notify fresh = NotifyManager::GetInstance("X.Y");
    EXPECT_FALSE(fresh == old);
    NotifyManager::SetMinimumSeverity("X.Y", NotifySeverity::Error);
    old.Warning("filtered");
    old.Error("old");
    fresh.Error("fresh");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[X.Y]: old", "[X.Y]: fresh"}));
}

TEST_F(NotifyTest, ProcessorsUseTheFormatterFoundWhenAdded)
{
    auto tagged = std::make_shared<RecordingOutput>();
    auto fallback = std::make_shared<RecordingOutput>();
    auto first = std::make_shared<TaggingFormat>("<1>");
    NotifyManager::AddLogFormatter("Tag", first);
    // The formatter is looked up at this moment and stays with the registration. Replacing "Tag"
    // later changes the registration for Error, which comes after it, but not this one.
    NotifyManager::AddLogger("Tag", NotifySeverity::Warning, tagged);
    // No formatter has this name, so the standard format is used and the line comes out as "[A.B]:
    // hi".
    NotifyManager::AddLogger("Missing", NotifySeverity::Warning, fallback);
    NotifyManager::AddLogFormatter("Tag", std::make_shared<TaggingFormat>("<2>")); // too late for `tagged`
    NotifyManager::AddLogger("Tag", NotifySeverity::Error, tagged);
    EXPECT_EQ(NotifyManager::FormatterNames(), (std::vector<std::string>{"Standard", "Tag"}));

    Named object;
    const Notify logger = NotifyManager::GetInstance("A.B");
    logger.Warning(&object, "hi");
    logger.Error("bad");

    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[A.B]: hi"}) << "the default output comes first";
    // A registration serves its own severity alone. The error reaches this output once, through
    // the Error registration with "<2>", and not a second time through the Warning one.
    ASSERT_EQ(tagged->lines.size(), 2u);
    EXPECT_EQ(tagged->lines[0],
              std::make_pair(static_cast<const Engine::Object*>(&object), std::string("<1>[A.B]: hi")));
    EXPECT_EQ(tagged->lines[1].second, "<2>[A.B]: bad");
    EXPECT_EQ(fallback->lines.at(0).second, "[A.B]: hi");
    ASSERT_EQ(first->traces.size(), 1u);
    EXPECT_TRUE(first->traces[0].empty()) << "only errors carry a trace";

    const auto trace = NotifyManager::GetProcessors(NotifySeverity::Trace);
    const auto debug = NotifyManager::GetProcessors(NotifySeverity::Debug);
    ASSERT_EQ(trace.size(), 1u);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(trace[0].Logger, debug[0].Logger) << "one information output serves Trace and Debug";
    EXPECT_THROW(NotifyManager::AddLogger(NotifySeverity::Warning, nullptr), Engine::ArgumentNullException);

    // RawFormat passes the message on as it is. A trace is added after a line break, and an empty
    // trace adds no break.
    RawFormat raw;
    EXPECT_EQ(raw.Format(NotifySeverity::Error, "m", ""), "m");
    EXPECT_EQ(raw.Format(NotifySeverity::Error, "m", "  at f\n  at g"), "m\n  at f\n  at g");
}

TEST_F(NotifyTest, OutputsMayLogAndRegisterWhileAMessageIsDispatched)
{
    auto reentrant = std::make_shared<RecordingOutput>();
    auto late = std::make_shared<RecordingOutput>();
    const Notify logger = NotifyManager::GetInstance("A.B");
    // The action runs in the middle of delivering "outer". It adds an output and logs through
    // another logger before that delivery has finished.
    reentrant->onLog = [&]
    {
        NotifyManager::AddLogger(NotifySeverity::Warning, late);
        NotifyManager::GetInstance("Inner").Warning("inner");
    };
    NotifyManager::AddLogger(NotifySeverity::Warning, reentrant);

    logger.Warning("outer");
    logger.Warning("next");

    // The default output was registered first, so it has already written "outer" when the nested
    // message arrives.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"[A.B]: outer", "[Inner]: inner", "[A.B]: next"}));
    // The added output gets "inner" and "next" but not "outer", because a message goes to the
    // outputs that were registered when its delivery began.
    ASSERT_EQ(late->lines.size(), 2u);
    EXPECT_EQ(late->lines[0].second, "[Inner]: inner");
    EXPECT_EQ(late->lines[1].second, "[A.B]: next");
}

// The lists a message goes through stay whole while one of its outputs replaces every output and logs
// through the same logger again.
TEST_F(NotifyTest, ALoggerMayLogAgainFromItsOwnOutputAfterTheOutputsChanged)
{
    auto first = std::make_shared<RecordingOutput>();
    // Registered after first, so it is still waiting for the outer message when the action clears
    // the outputs. It must receive that message all the same.
    auto last = std::make_shared<RecordingOutput>();
    auto replacement = std::make_shared<RecordingOutput>();
    NotifyManager::ClearProcessors();
    NotifyManager::AddLogger(NotifySeverity::Warning, first);
    NotifyManager::AddLogger(NotifySeverity::Warning, last);
    const Notify logger = NotifyManager::GetInstance("A.B");
    first->onLog = [&]
    {
        NotifyManager::ClearProcessors();
        NotifyManager::AddLogger(NotifySeverity::Warning, replacement);
        // Goes through the new list, so it reaches replacement alone. The text and the arguments
        // of the outer message must survive this nested call.
        logger.Warning("nested {0}", 1);
    };

    logger.Warning("outer {0}", 0);

    ASSERT_EQ(first->lines.size(), 1u);
    EXPECT_EQ(first->lines[0].second, "[A.B]: outer 0");
    ASSERT_EQ(last->lines.size(), 1u);
    EXPECT_EQ(last->lines[0].second, "[A.B]: outer 0");
    ASSERT_EQ(replacement->lines.size(), 1u);
    EXPECT_EQ(replacement->lines[0].second, "[A.B]: nested 1");
}

TEST_F(NotifyTest, StoredSettingsRoundTripInOverrideOrder)
{
    NotifyManager::SetMinimumSeverity(NotifySeverity::Warning);
    NotifyManager::SetMinimumSeverity("B.Second", NotifySeverity::Error);
    NotifyManager::SetMinimumSeverity("A.First", NotifySeverity::Trace);
    NotifyManager::SetMinimumSeverity("B.Second", NotifySeverity::Warning); // keeps its place
    NotifyManager::PersistStoredSettings();
    EXPECT_EQ(StoredSettings::GetInt("NOTIFY_MinSeverity"), 2);
    // The stored form is name, bar, severity number, with commas between entries. B.Second was set
    // first and keeps that place when its value changes from 3 to 2.
    EXPECT_EQ(StoredSettings::GetString("NOTIFY_SeverityOverrides"), "B.Second|2,A.First|0");

    const Overrides expected = {{"B.Second", NotifySeverity::Warning}, {"A.First", NotifySeverity::Trace}};
    // Both thresholds are changed before loading, so the values compared next must come from the
    // stored settings.
    NotifyManager::ClearMinimumOverrides();
    NotifyManager::SetMinimumSeverity(NotifySeverity::Debug);
    NotifyManager::InitFromStoredSettings();
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Warning);
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), expected);

    NotifyManager::ClearStoredSettings();
    EXPECT_FALSE(StoredSettings::HasKey("NOTIFY_MinSeverity"));
    EXPECT_FALSE(StoredSettings::HasKey("NOTIFY_SeverityOverrides"));
    // With nothing stored, the two parts behave differently: the global threshold goes from
    // Warning back to Debug, but the overrides are left as they are.
    NotifyManager::InitFromStoredSettings();
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Debug);
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), expected) << "existing overrides stay";
}

TEST_F(NotifyTest, PersistingWritesTheSettingsFile)
{
    TempFolder folder;
    const std::filesystem::path file = folder.path / "settings.json";
    StoredSettings::UseFile(file);
    NotifyManager::SetMinimumSeverity("A.B", NotifySeverity::Error);
    NotifyManager::PersistStoredSettings();

    // Opening the same file a second time makes the store read it again, so the value compared is
    // the one that was written to disk.
    StoredSettings::UseFile(file);
    EXPECT_EQ(StoredSettings::GetString("NOTIFY_SeverityOverrides"), "A.B|3");
    // The folder is a local object and is removed when the test body ends, before TearDown runs.
    // The settings must let go of the file by then.
    StoredSettings::UseMemory();
}

TEST_F(NotifyTest, SettingsAssetIsLoadedByResourcePath)
{
    // The asset names its class by the full type name, which must be registered before the project
    // can load it.
    RegisterCoreTypes();
    TempFolder folder;
    // A resource path starts below Assets/Resources and has no extension, so "Config/Notify" means
    // Notify.asset in this folder.
    const auto resources = folder.path / "Assets" / "Resources" / "Config";
    std::filesystem::create_directories(resources);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the project is opened.
    std::ofstream(resources / "Notify.asset")
        << R"({"guid": "b2000000000000000000000000000001", "type": "Tarn.Core.NotifySettings",
            "fields": {"GlobalMinimumSeverity": "Warning",
                       "InstanceSettings": [{"NotifyName": "A.B", "MinimumSeverity": "Error"}]}})";
    auto project = Engine::Project::Open(folder.path);
    ASSERT_NE(project, nullptr);

    // Differs from the Warning in the asset, so the change shows that the asset was applied.
    NotifyManager::SetMinimumSeverity(NotifySeverity::Error);
    NotifyManager::InitFromSettingsAsset("Config/Notify");
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Warning) << "the asset's global threshold";
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), (NotifyManager::OverrideMap{{"A.B", NotifySeverity::Error}}));

    NotifyManager::SetMinimumSeverity(NotifySeverity::Warning);
    // A missing asset is reported as a warning and leaves the threshold alone. Nothing is thrown.
    NotifyManager::InitFromSettingsAsset("Config/Missing");
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Warning);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{
                  "[Tarn.Core.NotifyManager]: No NotifySettings asset at the resource path \"Config/Missing\"."});
}

TEST_F(NotifyTest, MalformedStoredOverridesApplyTheEntriesBeforeTheBadOne)
{
    enum class Failure
    {
        None,
        Format,
        Index
    };
    struct Case
    {
        const char* text;
        Failure failure;
        Overrides applied;
    };
    // An entry without a bar, an empty one included, fails on the missing second part. A severity
    // that is not purely a number fails on its format, and that covers "x", "3x", an empty text
    // and a leading space. Anything after a second bar is ignored, so "A|1|9" sets A to Debug.
    const Case cases[] = {
        {"A|3,B,C|2", Failure::Index, {{"A", NotifySeverity::Error}}},
        {"A|3,,C|2", Failure::Index, {{"A", NotifySeverity::Error}}},
        {"A|3,B|x", Failure::Format, {{"A", NotifySeverity::Error}}},
        {"A|3x", Failure::Format, {}},
        {"A|", Failure::Format, {}},
        {"A| 3", Failure::Format, {}},
        {"A|1|9,B|2", Failure::None, {{"A", NotifySeverity::Debug}, {"B", NotifySeverity::Warning}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Overrides outlast a load, so the result of one row would otherwise show up in the next.
        NotifyManager::ClearMinimumOverrides();
        StoredSettings::SetString("NOTIFY_SeverityOverrides", c.text);
        switch (c.failure)
        {
        case Failure::None:
            EXPECT_NO_THROW(NotifyManager::InitFromStoredSettings());
            break;
        case Failure::Format:
            EXPECT_THROW(NotifyManager::InitFromStoredSettings(), Engine::FormatException);
            break;
        case Failure::Index:
            EXPECT_THROW(NotifyManager::InitFromStoredSettings(), Engine::IndexOutOfRangeException);
            break;
        }
        // Holds after a failure too: entries read before the bad one stay applied, and those after
        // it are not reached.
        EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(), c.applied);
    }
}

TEST_F(NotifyTest, SeveritiesParseByNameIgnoringCase)
{
    const std::pair<const char*, NotifySeverity> names[] = {
        {"error", NotifySeverity::Error},
        {"WARNING", NotifySeverity::Warning},
        {"Trace", NotifySeverity::Trace},
        {"dEbUg", NotifySeverity::Debug},
    };
    for (const auto& [text, severity] : names)
    {
        EXPECT_EQ(NotifyManager::TryParseSeverity(text), severity) << text;
        EXPECT_TRUE(NotifyManager::IsValidSeverity(text)) << text;
    }
    // The whole name must match. Numbers, shortened or longer names and a trailing space are
    // refused, although the stored settings use the numbers.
    for (const char* text : {"", "3", "Err", "Error ", "Errors"})
    {
        EXPECT_THROW(NotifyManager::TryParseSeverity(text), Engine::ArgumentException) << text;
        EXPECT_FALSE(NotifyManager::IsValidSeverity(text)) << text;
    }
}

TEST_F(NotifyTest, SettingsAssetAppliesEntriesInListOrder)
{
    // This override exists before the asset is applied and is not mentioned in it. It survives and
    // stays first in the order.
    NotifyManager::SetMinimumSeverity("C", NotifySeverity::Error);
    NotifySettings settings;
    settings.GlobalMinimumSeverity = NotifySeverity::Warning;
    // A appears twice. The later entry decides its value, Debug, while the earlier one fixes its
    // place before B.
    settings.InstanceSettings = {
        {"A", NotifySeverity::Error}, {"B", NotifySeverity::Trace}, {"A", NotifySeverity::Debug}};
    NotifyManager::InitFromLocalSettings(settings);
    EXPECT_EQ(NotifyManager::MinimumSeverity(), NotifySeverity::Warning);
    EXPECT_EQ(NotifyManager::MinimumSeverityOverrides(),
              (Overrides{{"C", NotifySeverity::Error}, {"A", NotifySeverity::Debug}, {"B", NotifySeverity::Trace}}));

    settings.InstanceSettings = {{"b", NotifySeverity::Debug},
                                 {"a", NotifySeverity::Error},
                                 {"a", NotifySeverity::Trace},
                                 {"B", NotifySeverity::Warning}};
    // Sorts by name with capitals before small letters, so "B" comes before "a". Equal names are
    // ordered by rising severity, which puts Trace before Error, the reverse of their order in the
    // input.
    settings.Sort();
    EXPECT_EQ(settings.InstanceSettings, (std::vector<NotifyOverrideData>{{"B", NotifySeverity::Warning},
                                                                          {"a", NotifySeverity::Trace},
                                                                          {"a", NotifySeverity::Error},
                                                                          {"b", NotifySeverity::Debug}}));
}

TEST_F(NotifyTest, CoreTypesAreRegisteredUnderTheirFullNames)
{
    RegisterCoreTypes();
    EXPECT_EQ(Engine::TypeRegistry::Instance().Find("Tarn.Core.NotifySettings"), &NotifySettings::StaticType());
    EXPECT_EQ(Engine::EnumOf<NotifySeverity>().FullName(), "Tarn.Core.NotifySeverity");
    // A severity is formatted by its name and not as a number.
    EXPECT_EQ(Engine::Format("{0}", NotifySeverity::Warning), "Warning");
}

} // namespace
