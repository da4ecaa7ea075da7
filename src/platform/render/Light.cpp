/*
 * Registers a light's six fields with the reflection system under the names that its saved form
 * uses.
 */
#include "platform/render/Light.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Light)
{
    type.Field("type", &Light::type_)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("shadows", &Light::shadows_)
        .Field("range", &Light::range_)
        .Field("spotAngle", &Light::spotAngle_);
}

} // namespace Engine
