/*
 * Enters NotifySettings, the one type listed here, into the engine's shared registry.
 */
#include "core/CoreTypes.h"

#include "core/NotifySettings.h"

namespace Tarn::Core
{

void RegisterCoreTypes()
{
    Engine::TypeRegistry::Instance().Register<NotifySettings>();
}

} // namespace Tarn::Core
