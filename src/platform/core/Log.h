#pragma once
// The engine's log: information, warning and error lines, each with an optional context object.
// Lines go to one sink, stderr by default; tests install a capturing sink (tests/support/LogCapture.h).

#include <cstdio>
#include <string>
#include <string_view>

namespace Engine
{

class Object;

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

class LogSink
{
public:
    virtual ~LogSink() = default;
    // `context` may be null; it is valid only for the duration of the call.
    virtual void Write(LogLevel level, std::string_view text, const Object* context) = 0;
};

namespace Log
{
void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

// Replaces the sink; returns the previous one. Passing nullptr restores the stderr sink.
LogSink* SetSink(LogSink* sink);
LogSink& Sink();
} // namespace Log

// Lines go to a stream as "Warning: text"; information lines carry no prefix.
class StreamLogSink : public LogSink
{
public:
    explicit StreamLogSink(std::FILE* stream) : stream_(stream) {}
    void Write(LogLevel level, std::string_view text, const Object* context) override;

private:
    std::FILE* stream_;
};

// The current call stack as text, one frame a line, innermost first, never empty. `skipFrames`
// leaves out the innermost frames (this function's callers that only pass the trace along).
std::string StackTraceText(int skipFrames = 1);

// The line separator of log texts.
inline constexpr std::string_view NewLine = "\n";

} // namespace Engine
