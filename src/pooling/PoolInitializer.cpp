#include "pooling/PoolInitializer.h"

#include "platform/FieldCodecs.h"
#include "platform/Reflect.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolInitializer)
{
    type.Field("initData", &PoolInitializer::initData);
}

} // namespace Tarn::Pooling
