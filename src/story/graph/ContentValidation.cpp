/*
 * Collects check results in order and tracks the highest severity beside them, so callers can read
 * it without scanning the list. Recording and merging both keep that maximum current.
 */
#include "story/graph/ContentValidation.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Tarn::Plotweaver::Graph
{

void ContentValidation::Record(MessageTypes severity, Engine::Object* context, std::string message)
{
    validations.push_back({severity, std::move(message), Engine::Ref<Engine::Object>(context)});
    // Relies on the enum's values rising with severity, Debug 0 to Error 3.
    maxSeverity = std::max(maxSeverity, severity);
}

void ContentValidation::Add(const ContentValidation& other)
{
    validations.insert(validations.end(), other.validations.begin(), other.validations.end());
    maxSeverity = std::max(maxSeverity, other.maxSeverity);
}

void ContentValidation::Clear()
{
    validations.clear();
    // Debug is the lowest value, so the next recorded item sets the maximum afresh.
    maxSeverity = MessageTypes::Debug;
}

std::map<MessageTypes, int> ContentValidation::GetValidationCounts() const
{
    std::map<MessageTypes, int> counts;
    // A missing key starts at 0, so two warnings and one error give {Warning: 2, Error: 1}.
    for (const ContentValidationItem& item : validations)
        ++counts[item.severity];
    return counts;
}

void ContentValidation::OutputToDebugLog() const
{
    for (const ContentValidationItem& item : validations)
    {
        const Engine::LogLevel level = item.severity == MessageTypes::Error     ? Engine::LogLevel::Error
                                       : item.severity == MessageTypes::Warning ? Engine::LogLevel::Warning
                                                                                : Engine::LogLevel::Info;
        Engine::Log::Write(level, item.message, item.context.GetIfPresent());
    }
    // An empty result logs nothing at all.
    if (!validations.empty())
        Engine::Log::Info(Engine::Format("Validation Count: {0} Max: {1}", validations.size(), maxSeverity));
}

} // namespace Tarn::Plotweaver::Graph
