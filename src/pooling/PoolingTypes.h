#pragma once
// The pooling switches: whether pools are used at all, and what a pool does at its maximum size.

#include "platform/core/Enum.h"

#include <cstdint>

namespace Tarn::Pooling
{

enum class PoolingMode : std::int32_t
{
    Normal = 0,            ///< pools are created and used
    AlwaysInstantiate = 1, ///< no pools: every spawn clones the template, every recycle destroys
    AlwaysNull = 2,        ///< every spawn yields none
};
TARN_ENUM(PoolingMode, "Tarn.Pooling.PoolingMode", Normal, AlwaysInstantiate, AlwaysNull)

enum class GrowthMode : std::int32_t
{
    FreeInstantiate = 0, ///< the pool grows without bound
    RecycleAtMax = 1,    ///< at the maximum, the instance out longest is taken back and handed out again
    NullAtMax = 2,       ///< at the maximum, spawning yields none
};
TARN_ENUM(GrowthMode, "Tarn.Pooling.GrowthMode", FreeInstantiate, RecycleAtMax, NullAtMax)

/// Registers the types of the libraries below, then the pooling components and the manager's
/// settings. Call once before loading; calling it again changes nothing.
void RegisterPoolingTypes();

} // namespace Tarn::Pooling
