/*
 * Moves the input focus by disabling one module and enabling another. OnCreate gives the focus to
 * the default module and disables the other listed ones. Later changes all end in the pointer
 * overload of Focus, which relies on current to know which module to turn off; the index overload
 * only checks its range and passes the entry on.
 */
#include "input/InputModuleManager.h"

#include "core/NotifyManager.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

#include <cstddef>

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(InputModuleManager)
{
    type.Field("inputModules", &InputModuleManager::inputModules)
        .Field("defaultInputModule", &InputModuleManager::defaultInputModule);
}

const Core::Notify& InputModuleManager::Log()
{
    return Core::LoggerOf<InputModuleManager>();
}

void InputModuleManager::OnCreate()
{
    current = defaultInputModule;
    // Only listed modules are touched, so the default has to be in the list to be enabled here.
    for (const Engine::Ref<Engine::BaseInputModule>& module : inputModules)
        if (Engine::BaseInputModule* present = module.GetIfPresent())
            present->SetEnabled(module == defaultInputModule);
}

void InputModuleManager::Focus(int id)
{
    // The index comes from authored story data.
    if (id < 0 || static_cast<std::size_t>(id) >= inputModules.size())
    {
        Log().Error(this, "No input module at index {0}; there are {1}.", id, static_cast<int>(inputModules.size()));
        return;
    }
    // An entry that is not present arrives as null and is rejected, with its own error, by the
    // other overload.
    Focus(inputModules[static_cast<std::size_t>(id)].GetIfPresent());
}

void InputModuleManager::Focus(Engine::BaseInputModule* module)
{
    if (module == nullptr)
    {
        Log().Error(this, "Cannot focus an input module that is not present.");
        return;
    }
    // The old module goes off before the new one comes on, so the two are not enabled together.
    // Focusing the current module again turns it off and back on.
    if (Engine::BaseInputModule* previous = current.GetIfPresent())
        previous->SetEnabled(false);
    current = module;
    module->SetEnabled(true);
}

} // namespace Tarn::Corvale::Input
