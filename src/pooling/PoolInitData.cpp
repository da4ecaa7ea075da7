/*
 * Carries pool set-up values and brings them into range whenever they are constructed from
 * arguments or copied. Corrections are logged and applied in place, so construction goes on with
 * usable numbers.
 */
#include "pooling/PoolInitData.h"

#include "core/NotifyManager.h"
#include "platform/serialization/FieldCodecs.h"

namespace Tarn::Pooling
{

PoolInitData::PoolInitData(bool destroyOnLoad_, int initialSize_, bool hideOnPush_, Pooling::GrowthMode growthMode_,
                           int maxSize_)
    : destroyOnLoad(destroyOnLoad_), initialSize(initialSize_), hideOnPush(hideOnPush_), growthMode(growthMode_),
      maxSize(maxSize_)
{
    Validate();
}

// The fields are public and may have changed since the source was built, so a copy is checked
// again. Assignment is defaulted and copies the values unchecked.
PoolInitData::PoolInitData(const PoolInitData& data)
    : destroyOnLoad(data.destroyOnLoad), initialSize(data.initialSize), hideOnPush(data.hideOnPush),
      growthMode(data.growthMode), maxSize(data.maxSize)
{
    Validate();
}

void PoolInitData::Validate()
{
    if (initialSize < 0)
    {
        Core::LoggerOf<PoolInitData>().Warning(nullptr, "Initial pool size {0} shouldn't be negative", initialSize);
        initialSize = 0;
    }
    // The maximum has no meaning in this mode, so it may stay at 0 and does not limit the initial
    // size.
    if (growthMode == Pooling::GrowthMode::FreeInstantiate)
        return;
    if (maxSize <= 0)
    {
        Core::LoggerOf<PoolInitData>().Warning(nullptr, "Max pool size {0} shouldn't be less than 1", maxSize);
        maxSize = 1;
    }
    // Runs after the maximum is corrected, so the limit is at least 1. An initial size of 5 with a
    // maximum of 0 becomes 1 and 1, with two warnings.
    if (maxSize < initialSize)
    {
        Core::LoggerOf<PoolInitData>().Warning(nullptr, "Initial pool size {0} is greater than max pool size {1}",
                                               initialSize, maxSize);
        initialSize = maxSize;
    }
}

void PoolInitData::DescribeRecord(Engine::RecordBuilder<PoolInitData>& record)
{
    record.Field("destroyOnLoad", &PoolInitData::destroyOnLoad);
    record.Field("initialSize", &PoolInitData::initialSize);
    record.Field("hideOnPush", &PoolInitData::hideOnPush);
    record.Field("growthMode", &PoolInitData::growthMode);
    record.Field("maxSize", &PoolInitData::maxSize);
}

} // namespace Tarn::Pooling
