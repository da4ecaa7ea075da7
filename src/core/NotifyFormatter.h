#pragma once
// Formatters turn a prefixed log message (and the call stack of an error) into the text an output writes.

#include "core/NotifySeverity.h"

#include <string>
#include <string_view>

namespace Tarn::Core
{

class INotifyFormatter
{
public:
    virtual ~INotifyFormatter() = default;
    /// `msg` already carries the logger's "[name]: " prefix (it is passed by value, so a formatter may
    /// return it changed without copying); `trace` is empty except for errors. Runs on the frame-loop
    /// thread for every message that passed the filter.
    virtual std::string Format(NotifySeverity severity, std::string msg, std::string_view trace) = 0;
};

/// The message as it is, followed by a line break and the trace when there is one.
class RawFormat final : public INotifyFormatter
{
public:
    std::string Format(NotifySeverity severity, std::string msg, std::string_view trace) override;
};

} // namespace Tarn::Core
