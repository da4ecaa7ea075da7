/*
 * Sets up the type information of MissingComponent, which declares no fields.
 */
#include "platform/MissingComponent.h"

#include "platform/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(MissingComponent) {}

} // namespace Engine
