#include "core/Notify.h"

#include "core/NotifyManager.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Tarn::Core
{

namespace
{
constexpr std::size_t SpareLineCapacity = 4096;
}

Notify::Notify(std::string name) : state_(std::make_shared<State>())
{
    state_->prefix = "[" + name + "]: ";
    state_->name = std::move(name);
}

void Notify::Refresh() const
{
    State& state = *state_;
    state.allowed = 0;
    for (int level = 0; level < SeverityCount; ++level)
    {
        const auto severity = static_cast<NotifySeverity>(level);
        auto& processors = state.processors[static_cast<std::size_t>(level)];
        if (dispatching_ > 0 && processors)
            retired_.push_back(std::move(processors));
        processors = NotifyManager::ProcessorList(severity);
        if (NotifyManager::IsLogAllowed(severity, state.name))
            state.allowed |= 1u << level;
    }
    state.generation = generation_;
    state.reportedOnce.clear();
}

bool Notify::FirstReport(std::string_view rawMessage) const
{
    if (state_->generation != generation_)
        Refresh();
    std::vector<std::string>& reported = state_->reportedOnce;
    if (std::find(reported.begin(), reported.end(), rawMessage) != reported.end())
        return false;
    reported.emplace_back(rawMessage);
    return true;
}

void Notify::Dispatch(const Engine::Object* source, NotifySeverity severity, bool generateTrace,
                      std::string_view rawMessage, std::span<const Engine::FormatArg> args) const
{
    // An output may reconfigure the manager and log through this logger again, which replaces the
    // list; the replaced one is retired until the outermost dispatch is over.
    const std::vector<NotifyProcessor>* processors = state_->processors[static_cast<std::size_t>(severity)].get();
    if (processors == nullptr)
        return;
    struct Dispatching
    {
        Dispatching() noexcept { ++dispatching_; }
        ~Dispatching()
        {
            if (--dispatching_ > 0)
                return;
            // Freed outside the list: an output's destructor may log.
            const auto released = std::move(retired_);
            retired_.clear();
        }
    } dispatching;
    // The line is built in the buffer of the last line, so a steady stream of messages allocates
    // nothing; a message logged from inside an output finds no buffer and makes its own.
    static thread_local std::string spare;
    std::string message = std::move(spare);
    message.clear();
    message += state_->prefix;
    if (args.empty())
        message += rawMessage;
    else
        Engine::AppendComposite(message, rawMessage, args);
    // Leave out the frames of the trace call and of this function.
    const std::string trace = generateTrace ? Engine::StackTraceText(2) : std::string();
    // The last processor gets the message itself rather than a copy.
    for (std::size_t i = 0; i < processors->size(); ++i)
    {
        const NotifyProcessor& processor = (*processors)[i];
        const bool last = i + 1 == processors->size();
        std::string line =
            processor.Formatter->Format(severity, last ? std::move(message) : std::string(message), trace);
        processor.Logger->Log(source, line);
        // An unusually long line does not keep its memory.
        if (last && line.capacity() <= SpareLineCapacity)
            spare = std::move(line);
    }
}

} // namespace Tarn::Core
