#pragma once
// InputModuleManager: hands the input focus between the input modules on its scene object. Exactly
// one of `inputModules` is enabled at a time; the event system activates the enabled one in its
// next Input phase. When created it gives the focus to `defaultInputModule`. The story's
// focus-input-module step finds the manager on the application root's input module's object and
// calls Focus(id) with an authored index.

#include "core/Notify.h"
#include "platform/core/Object.h"
#include "platform/events/InputModule.h"
#include "platform/world/Component.h"

#include <vector>

namespace Tarn::Corvale::Input
{

class InputModuleManager : public Engine::Component
{
    TARN_OBJECT(InputModuleManager, Engine::Component, "Tarn.Corvale.Input.InputModuleManager")

public:
    /// The manager's logger ("Tarn.Corvale.Input.InputModuleManager").
    static const Core::Notify& Log();

    /// Focuses `inputModules[id]`. An index outside the list, or an entry that is not present, logs
    /// an error and changes nothing.
    void Focus(int id);
    /// Disables the current module, makes `module` current and enables it. A module that is not
    /// present logs an error and changes nothing.
    void Focus(Engine::BaseInputModule* module);

    /// The module that has the focus, or null.
    Engine::BaseInputModule* Current() const noexcept { return current.GetIfPresent(); }

    // Authored settings, for scenes built in code (set them before the created step).
    std::vector<Engine::Ref<Engine::BaseInputModule>>& InputModules() noexcept { return inputModules; }
    void SetDefaultInputModule(Engine::BaseInputModule* module) { defaultInputModule = module; }

protected:
    void OnCreate() override;

private:
    std::vector<Engine::Ref<Engine::BaseInputModule>> inputModules;
    Engine::Ref<Engine::BaseInputModule> current;
    Engine::Ref<Engine::BaseInputModule> defaultInputModule;
};

} // namespace Tarn::Corvale::Input
