/*
 * Extends the message in its own by-value buffer, which the return then moves out uncopied.
 */
#include "core/NotifyFormatter.h"

#include "platform/core/Log.h"

namespace Tarn::Core
{

std::string RawFormat::Format(NotifySeverity, std::string msg, std::string_view trace)
{
    if (!trace.empty())
    {
        msg += Engine::NewLine;
        msg += trace;
    }
    return msg;
}

} // namespace Tarn::Core
