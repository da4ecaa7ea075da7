#include "core/Notify.h"

#include "core/NotifyManager.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Tarn::Core
{

Notify::Notify(std::string name) : state_(std::make_shared<State>())
{
    state_->name = std::move(name);
}

void Notify::Refresh() const
{
    State& state = *state_;
    state.allowed = 0;
    for (int level = 0; level < SeverityCount; ++level)
    {
        const auto severity = static_cast<NotifySeverity>(level);
        state.processors[static_cast<std::size_t>(level)] = NotifyManager::ProcessorList(severity);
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
    // Hold the list itself: an output may reconfigure the manager, which replaces the cached list.
    const std::shared_ptr<const std::vector<NotifyProcessor>> processors =
        state_->processors[static_cast<std::size_t>(severity)];
    if (!processors)
        return;
    std::string message;
    message.reserve(state_->name.size() + 4 + rawMessage.size() + 8 * args.size());
    message += '[';
    message += state_->name;
    message += "]: ";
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
        std::string text = i + 1 == processors->size() ? std::move(message) : message;
        processor.Logger->Log(source, processor.Formatter->Format(severity, std::move(text), trace));
    }
}

} // namespace Tarn::Core
