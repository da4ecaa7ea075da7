/*
 * Registers the core types first, then adds the window component to the shared type registry.
 */
#include "gui/GuiToolkitTypes.h"

#include "core/CoreTypes.h"
#include "gui/GUIWindow.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Core::ImmediateGui
{

void RegisterGuiToolkitTypes()
{
    RegisterCoreTypes();
    Engine::TypeRegistry::Instance().Register<GUIWindow>();
}

} // namespace Tarn::Core::ImmediateGui
