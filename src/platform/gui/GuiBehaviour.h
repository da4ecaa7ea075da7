#pragma once
// GuiBehaviour: a component that draws in the GUI. While it is enabled and active, OnGui() runs once
// per GUI pass (see GuiSystem), after the handlers of components enabled before it. A subclass that
// overrides OnEnable or OnDisable calls the base's.

#include "platform/gui/GuiSystem.h"
#include "platform/world/Component.h"

namespace Engine
{

class GuiBehaviour : public Component
{
    TARN_OBJECT(GuiBehaviour, Component, "HostkitEngine.GuiBehaviour")

protected:
    /// Draws with the Gui and GuiLayout functions.
    virtual void OnGui() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    GuiSystem::HandlerId handler_ = 0;
};

} // namespace Engine
