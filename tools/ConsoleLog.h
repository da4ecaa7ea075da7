#pragma once
// Routes the engine log to standard output while a command runs, so log lines and the command's own
// output keep their order, and counts the warning and error lines it saw.

#include "platform/core/Log.h"

namespace Corvale::Tools
{

class ConsoleLog : public Engine::LogSink
{
public:
    ConsoleLog() : previous_(Engine::Log::SetSink(this)) {}
    ~ConsoleLog() override { Engine::Log::SetSink(previous_); }
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context) override
    {
        errors_ += level == Engine::LogLevel::Error;
        warnings_ += level == Engine::LogLevel::Warning;
        stdout_.Write(level, text, context);
    }

    int Errors() const noexcept { return errors_; }
    int Warnings() const noexcept { return warnings_; }

private:
    Engine::StreamLogSink stdout_{stdout};
    Engine::LogSink* previous_;
    int errors_ = 0;
    int warnings_ = 0;
};

} // namespace Corvale::Tools
