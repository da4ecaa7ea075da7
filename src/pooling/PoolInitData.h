#pragma once
// PoolInitData: how a pool is set up and how it grows. Authored inside PoolInitializer components.
// The default constructor keeps the defaults as they are; the others validate (see Validate).

#include "pooling/PoolingTypes.h"

#include "platform/serialization/RecordBuilderFwd.h"

namespace Tarn::Pooling
{

struct PoolInitData
{
    static constexpr std::string_view TypeFullName = "Tarn.Pooling.PoolInitData";

    PoolInitData() = default;
    PoolInitData(bool destroyOnLoad, int initialSize, bool hideOnPush, Pooling::GrowthMode growthMode, int maxSize);
    PoolInitData(const PoolInitData& data);
    PoolInitData& operator=(const PoolInitData& data) = default;

    /// Corrects a negative initial size, a maximum below 1 and an initial size above the maximum
    /// (the last two only when the maximum applies), logging a warning for each.
    void Validate();

    static void DescribeRecord(Engine::RecordBuilder<PoolInitData>& record);

    bool destroyOnLoad = true;
    int initialSize = 0;
    bool hideOnPush = true;
    Pooling::GrowthMode growthMode = Pooling::GrowthMode::FreeInstantiate;
    int maxSize = 0;
};

} // namespace Tarn::Pooling
