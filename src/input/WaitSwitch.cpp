/*
 * Runs a single delayed hook as a routine, whose handle both answers whether a wait is running and
 * lets a new wait replace it.
 */
#include "input/WaitSwitch.h"

#include "app/TarnRoutine.h"
#include "core/NotifyManager.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(WaitSwitch)
{
    type.Field("_onEndWait", &WaitSwitch::_onEndWait).Method("Wait", &WaitSwitch::Wait);
}

const Core::Notify& WaitSwitch::Log()
{
    return Core::LoggerOf<WaitSwitch>();
}

void WaitSwitch::Wait(float seconds)
{
    if (wait_.IsRunning())
        Log().Warning(this, "WaitSwitch already waiting.");
    // The old countdown is discarded: Wait(5) followed two seconds later by Wait(5) ends seven
    // seconds after the first call.
    TarnRoutine::ReplaceRoutine(*this, wait_, WaitRoutine(seconds));
}

Engine::Routine WaitSwitch::WaitRoutine(float seconds)
{
    co_await Engine::Seconds(seconds);
    // Cleared before the hook, whose listeners may start the next wait.
    wait_.Reset();
    _onEndWait.Invoke();
}

} // namespace Tarn::Corvale::Input
