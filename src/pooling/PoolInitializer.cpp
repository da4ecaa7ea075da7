/*
 * Registers initData by name, making it part of the component type's description.
 */
#include "pooling/PoolInitializer.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolInitializer)
{
    type.Field("initData", &PoolInitializer::initData);
}

} // namespace Tarn::Pooling
