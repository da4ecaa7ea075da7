#include "platform/world/MissingComponent.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(MissingComponent) {}

} // namespace Engine
