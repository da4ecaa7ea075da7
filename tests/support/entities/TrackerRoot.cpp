/*
 * Defines the component's type and enters it in the registry on request.
 */
#include "support/entities/TrackerRoot.h"

#include "platform/world/Reflect.h"

namespace Testing
{

TARN_DEFINE_TYPE(TrackerRoot) {}

void RegisterTrackerRoot()
{
    Engine::TypeRegistry::Instance().Register<TrackerRoot>();
}

} // namespace Testing
