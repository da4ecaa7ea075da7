#pragma once
// PoolManagerSettings: a data asset naming the templates whose pools a manager sets up front.

#include "pooling/PoolingTypes.h"

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/world/ObjectTemplate.h"

#include <vector>

namespace Tarn::Pooling
{

class PoolManagerSettings : public Engine::Object
{
    TARN_OBJECT(PoolManagerSettings, Engine::Object, "Tarn.Pooling.PoolManagerSettings")

public:
    /// When false the manager's scene object survives scene loads.
    bool destroyOnLoad = true;
    PoolingMode poolingMode = PoolingMode::Normal;
    std::vector<Engine::Ref<Engine::ObjectTemplate>> templates;
};

} // namespace Tarn::Pooling
