/*
 * Binds the names destroyOnLoad, poolingMode and templates to the members holding them, as the
 * reflected fields of the settings asset.
 */
#include "pooling/PoolManagerSettings.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolManagerSettings)
{
    type.Field("destroyOnLoad", &PoolManagerSettings::destroyOnLoad);
    type.Field("poolingMode", &PoolManagerSettings::poolingMode);
    type.Field("templates", &PoolManagerSettings::templates);
}

} // namespace Tarn::Pooling
