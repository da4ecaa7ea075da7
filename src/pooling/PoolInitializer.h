#pragma once
// PoolInitializer: placed on an object template, it gives the template's pools their init data.

#include "pooling/PoolInitData.h"

#include "platform/world/Component.h"

namespace Tarn::Pooling
{

class PoolInitializer : public Engine::Component
{
    TARN_OBJECT(PoolInitializer, Engine::Component, "Tarn.Pooling.PoolInitializer")

public:
    PoolInitData initData;
};

} // namespace Tarn::Pooling
