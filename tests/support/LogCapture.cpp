/*
 * Installs itself as the engine's log sink on construction and puts the previous one back on
 * destruction, so nested captures must end in reverse order.
 */
#include "support/LogCapture.h"

namespace Testing
{

std::string CapturedLine::FirstLine() const
{
    // Without a newline find returns npos, and substr yields the whole text.
    return Text.substr(0, Text.find('\n'));
}

LogCapture::LogCapture() : previous_(Engine::Log::SetSink(this)) {}

LogCapture::~LogCapture()
{
    Engine::Log::SetSink(previous_);
}

void LogCapture::Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context)
{
    lines_.push_back({level, std::string(text), context});
}

std::vector<std::string> LogCapture::Texts(Engine::LogLevel level) const
{
    std::vector<std::string> result;
    for (const CapturedLine& line : lines_)
        if (line.Level == level)
            result.push_back(line.FirstLine());
    return result;
}

} // namespace Testing
