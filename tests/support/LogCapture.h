#pragma once
// Captures the engine log while alive: every line with its level, text and context object.

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace Testing
{

struct CapturedLine
{
    Engine::LogLevel Level;
    std::string Text;
    const Engine::Object* Context;
    // The first line of the text (error lines carry a stack trace on the following lines).
    std::string FirstLine() const;
};

class LogCapture : public Engine::LogSink
{
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context) override;

    const std::vector<CapturedLine>& Lines() const noexcept { return lines_; }
    // First lines of the captured lines of one level, in order.
    std::vector<std::string> Texts(Engine::LogLevel level) const;
    std::vector<std::string> Errors() const { return Texts(Engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(Engine::LogLevel::Warning); }
    std::vector<std::string> Infos() const { return Texts(Engine::LogLevel::Info); }
    void Clear() { lines_.clear(); }

private:
    std::vector<CapturedLine> lines_;
    Engine::LogSink* previous_;
};

} // namespace Testing
