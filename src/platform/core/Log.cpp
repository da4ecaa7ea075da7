#include "platform/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

#if CORVALE_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace Engine
{

namespace
{
StreamLogSink& StderrSink()
{
    static StreamLogSink sink(stderr);
    return sink;
}

LogSink* currentSink = nullptr;

// "module(mangled+0x1f) [0x...]" → the demangled function name when there is one.
std::string DescribeFrame(const char* symbol)
{
    std::string text(symbol);
    auto open = text.find('(');
    auto plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

// " (file:line)" of a return address when the program carries line tables; empty otherwise.
std::string SourcePlace([[maybe_unused]] void* returnAddress)
{
#if CORVALE_HAVE_LIBBACKTRACE
    // Made once: it reads the program's debug information on first use. A build without it
    // reports an error once, and no places.
    static backtrace_state* state = backtrace_create_state(
        nullptr, 1, [](void*, const char*, int) {}, nullptr);
    if (state == nullptr)
        return {};
    std::string place;
    // The call is the instruction before the return address.
    const auto pc = reinterpret_cast<std::uintptr_t>(returnAddress) - 1;
    backtrace_pcinfo(
        state, pc,
        [](void* data, std::uintptr_t, const char* file, int line, const char*)
        {
            // Called for each function inlined at the address, innermost first: the last is the
            // function the line names.
            if (file != nullptr && line > 0)
                *static_cast<std::string*>(data) = std::string(" (") + file + ":" + std::to_string(line) + ")";
            return 0;
        },
        [](void*, const char*, int) {}, &place);
    return place;
#else
    return {};
#endif
}
} // namespace

void StreamLogSink::Write(LogLevel level, std::string_view text, const Object*)
{
    const char* prefix = level == LogLevel::Error ? "Error: " : level == LogLevel::Warning ? "Warning: " : "";
    std::fprintf(stream_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

namespace Log
{
LogSink& Sink()
{
    return currentSink ? *currentSink : StderrSink();
}

LogSink* SetSink(LogSink* sink)
{
    LogSink* previous = currentSink;
    currentSink = sink;
    return previous;
}

void Write(LogLevel level, std::string_view text, const Object* context)
{
    Sink().Write(level, text, context);
}

void Info(std::string_view text, const Object* context)
{
    Write(LogLevel::Info, text, context);
}

void Warning(std::string_view text, const Object* context)
{
    Write(LogLevel::Warning, text, context);
}

void Error(std::string_view text, const Object* context)
{
    Write(LogLevel::Error, text, context);
}
} // namespace Log

std::string StackTraceText(int skipFrames)
{
    constexpr int maxFrames = 48;
    void* frames[maxFrames];
    int count = backtrace(frames, maxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string trace;
    for (int i = skipFrames; i < count; ++i)
    {
        if (!trace.empty())
            trace += NewLine;
        trace += "  at ";
        trace += symbols ? DescribeFrame(symbols.get()[i]) : std::string("<unknown>");
        trace += SourcePlace(frames[i]);
    }
    if (trace.empty())
        trace = "  at <unknown>";
    return trace;
}

} // namespace Engine
