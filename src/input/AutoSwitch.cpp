/*
 * Forwards a component's enable and disable callbacks to event hooks registered as named fields,
 * so listeners can be attached as data; the debug-only pair is raised second, under a compile-time
 * test of Core::NotifyDevelopmentBuild.
 */
#include "input/AutoSwitch.h"

#include "core/Notify.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(AutoSwitch)
{
    type.Field("_onEnable", &AutoSwitch::_onEnable)
        .Field("_onDisable", &AutoSwitch::_onDisable)
        .Field("_onEnableDebugOnly", &AutoSwitch::_onEnableDebugOnly)
        .Field("_onDisableDebugOnly", &AutoSwitch::_onDisableDebugOnly);
}

void AutoSwitch::OnEnable()
{
    _onEnable.Invoke();
    if constexpr (Core::NotifyDevelopmentBuild)
        _onEnableDebugOnly.Invoke();
}

void AutoSwitch::OnDisable()
{
    _onDisable.Invoke();
    if constexpr (Core::NotifyDevelopmentBuild)
        _onDisableDebugOnly.Invoke();
}

} // namespace Tarn::Corvale::Input
