/*
 * Logs a step first, if a log is set, and then runs the action registered for it.
 */
#include "support/Recorder.h"

#include "platform/world/Reflect.h"

namespace Testing
{

TARN_DEFINE_TYPE(Recorder) {}

void Recorder::Record(const std::string& step)
{
    if (Calls != nullptr)
        Calls->Add(Name() + "." + step);
    auto action = actions_.find(step);
    if (action != actions_.end())
    {
        // Copied, so the action can replace its own entry through When while it runs.
        auto run = action->second;
        run(*this);
    }
}

} // namespace Testing
