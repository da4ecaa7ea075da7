/*
 * Keeps four authored fields and the hit assembled from them in step, with each setter dropping
 * the stored hit.
 */
#include "app/AnalyticDef.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Analytics
{

TARN_DEFINE_TYPE(AnalyticDef)
{
    type.Field("_category", &AnalyticDef::_category)
        .Field("_action", &AnalyticDef::_action)
        .Field("_label", &AnalyticDef::_label)
        .Field("_value", &AnalyticDef::_value);
}

// The reference points into _builder, so a later setter call on this object leaves it dangling.
// Use it before changing a field, and call Builder again afterwards.
const Engine::EventHit& AnalyticDef::Builder()
{
    if (!_builder)
        _builder.emplace().SetCategory(_category).SetAction(_action).SetLabel(_label).SetValue(_value);
    return *_builder;
}

void AnalyticDef::SetCategory(std::string category)
{
    _category = std::move(category);
    _builder.reset();
}

void AnalyticDef::SetAction(std::string action)
{
    _action = std::move(action);
    _builder.reset();
}

void AnalyticDef::SetLabel(std::string label)
{
    _label = std::move(label);
    _builder.reset();
}

void AnalyticDef::SetValue(std::int64_t value)
{
    _value = value;
    _builder.reset();
}

} // namespace Tarn::Corvale::Analytics
