#pragma once
// ContentValidation: what checking a node or a graph found, as an ordered list of messages with the
// highest severity seen. Checks never throw; they record here and the caller decides what to show.

#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

enum class MessageTypes : std::uint8_t
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
};
TARN_ENUM(MessageTypes, "Tarn.Plotweaver.Graph.MessageTypes", Debug, Info, Warning, Error)

class ContentValidation
{
public:
    struct ContentValidationItem
    {
        MessageTypes severity = MessageTypes::Debug;
        /// Already formatted.
        std::string message;
        /// What the message is about, usually the node; may be unset.
        Engine::Ref<Engine::Object> context;
    };

    /// Highest severity recorded so far; Debug while empty.
    MessageTypes maxSeverity = MessageTypes::Debug;
    /// In the order recorded.
    std::vector<ContentValidationItem> validations;

    /// Each formats `unformatedMsg` with `args` ("{0}", "{1}", ...), appends it with `context` and raises
    /// maxSeverity to at least its severity.
    template <class... A> void Debug(Engine::Object* context, std::string_view unformatedMsg, const A&... args)
    {
        Record(MessageTypes::Debug, context, Engine::Format(unformatedMsg, args...));
    }
    template <class... A> void Info(Engine::Object* context, std::string_view unformatedMsg, const A&... args)
    {
        Record(MessageTypes::Info, context, Engine::Format(unformatedMsg, args...));
    }
    template <class... A> void Warning(Engine::Object* context, std::string_view unformatedMsg, const A&... args)
    {
        Record(MessageTypes::Warning, context, Engine::Format(unformatedMsg, args...));
    }
    template <class... A> void Error(Engine::Object* context, std::string_view unformatedMsg, const A&... args)
    {
        Record(MessageTypes::Error, context, Engine::Format(unformatedMsg, args...));
    }

    /// Appends every item of `other` in its order; maxSeverity becomes the higher of the two.
    void Add(const ContentValidation& other);
    /// Removes every item; maxSeverity returns to Debug.
    void Clear();
    /// Number of items per severity; only severities that occur are keys.
    std::map<MessageTypes, int> GetValidationCounts() const;
    /// Writes each item to the engine log (Warning and Error at their levels, Debug and Info as
    /// information) with its context, then, when there was any item, "Validation Count: {0} Max: {1}".
    void OutputToDebugLog() const;

private:
    void Record(MessageTypes severity, Engine::Object* context, std::string message);
};

using ContentValidationItem = ContentValidation::ContentValidationItem;

} // namespace Tarn::Plotweaver::Graph
