/*
 * Checks the text a stream sink writes, what a scoped log capture records, and how a stack trace
 * begins. The first test drives a sink of its own over a temporary file; the second goes through
 * the global sink, which the capture replaces for as long as it lives.
 */
#include "support/LogCapture.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

std::string WrittenBy(const std::function<void(Engine::StreamLogSink&)>& write)
{
    std::FILE* file = std::tmpfile();
    Engine::StreamLogSink sink(file);
    write(sink);
    // Writing and reading share one file position, and C requires a reposition when a stream turns
    // from output to input.
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

TEST(LogTest, StreamSinkPrefixesWarningsAndErrorsOnly)
{
    const std::string text = WrittenBy(
        [](Engine::StreamLogSink& sink)
        {
            sink.Write(Engine::LogLevel::Info, "plain", nullptr);
            sink.Write(Engine::LogLevel::Warning, "careful", nullptr);
            sink.Write(Engine::LogLevel::Error, "broken\n  at somewhere", nullptr);
        });
    EXPECT_EQ(text, "plain\nWarning: careful\nError: broken\n  at somewhere\n");
}

TEST(LogTest, CaptureKeepsLevelTextAndContextAndRestoresThePreviousSink)
{
    Engine::LogSink& before = Engine::Log::Sink();
    Engine::Object context;
    {
        Testing::LogCapture capture;
        Engine::Log::Warning("first line\nsecond line", &context);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].Level, Engine::LogLevel::Warning);
        EXPECT_EQ(capture.Lines()[0].Context, &context);
        EXPECT_EQ(capture.Warnings(), std::vector<std::string>{"first line"});
    }
    EXPECT_EQ(&Engine::Log::Sink(), &before);
}

TEST(LogTest, StackTraceIsNeverEmpty)
{
    const std::string trace = Engine::StackTraceText();
    EXPECT_FALSE(trace.empty());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(trace.rfind("  at ", 0), 0u);
}

} // namespace
