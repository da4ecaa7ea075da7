/*
 * Ties the field names "isKinematic" and "useGravity" to the members holding those settings.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Rigidbody)
{
    type.Field("isKinematic", &Rigidbody::isKinematic_).Field("useGravity", &Rigidbody::useGravity_);
}

} // namespace Engine
