#include "pooling/PoolManagerSettings.h"

#include "platform/FieldCodecs.h"
#include "platform/Reflect.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolManagerSettings)
{
    type.Field("destroyOnLoad", &PoolManagerSettings::destroyOnLoad);
    type.Field("poolingMode", &PoolManagerSettings::poolingMode);
    type.Field("templates", &PoolManagerSettings::templates);
}

} // namespace Tarn::Pooling
