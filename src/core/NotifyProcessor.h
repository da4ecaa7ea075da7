#pragma once
// A processor pairs a formatter with an output; NotifyManager keeps a list of them per severity.

#include "core/NotifyFormatter.h"
#include "core/NotifyOutput.h"

#include <memory>

namespace Tarn::Core
{

struct NotifyProcessor
{
    std::shared_ptr<INotifyFormatter> Formatter;
    std::shared_ptr<INotifyLogger> Logger;
};

} // namespace Tarn::Core
