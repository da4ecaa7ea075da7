#pragma once
// AnalyticDef: one authored analytics event (category, action, label, value). Its hit is built on
// first use and reused; changing a field through a setter (as the authoring tool does) rebuilds it.

#include "platform/core/Object.h"
#include "platform/services/Analytics.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tarn::Corvale::Analytics
{

class AnalyticDef : public Engine::Object
{
    TARN_OBJECT(AnalyticDef, Engine::Object, "Tarn.Corvale.Analytics.AnalyticDef")

public:
    const Engine::EventHit& Builder();

    void SetCategory(std::string category);
    void SetAction(std::string action);
    void SetLabel(std::string label);
    void SetValue(std::int64_t value);

private:
    std::string _category;
    std::string _action;
    std::string _label;
    std::int64_t _value = 0;
    std::optional<Engine::EventHit> _builder;
};

} // namespace Tarn::Corvale::Analytics
