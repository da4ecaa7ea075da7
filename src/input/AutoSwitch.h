#pragma once
// AutoSwitch: raises `_onEnable` each time it is enabled and `_onDisable` each time it is disabled
// (also when its object is activated or deactivated, and before it is destroyed). In a development
// build `_onEnableDebugOnly` and `_onDisableDebugOnly` follow; in other builds they are never raised.

#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class AutoSwitch : public Engine::Component
{
    TARN_OBJECT(AutoSwitch, Engine::Component, "Tarn.Corvale.Input.AutoSwitch")

public:
    Engine::EventHook<>& OnEnableHook() noexcept { return _onEnable; }
    Engine::EventHook<>& OnDisableHook() noexcept { return _onDisable; }
    Engine::EventHook<>& OnEnableDebugOnly() noexcept { return _onEnableDebugOnly; }
    Engine::EventHook<>& OnDisableDebugOnly() noexcept { return _onDisableDebugOnly; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventHook<> _onEnable;
    Engine::EventHook<> _onDisable;
    Engine::EventHook<> _onEnableDebugOnly;
    Engine::EventHook<> _onDisableDebugOnly;
};

} // namespace Tarn::Corvale::Input
