/*
 * Turns changes of one stored number into crossing events: Add funnels into SetValue, which
 * compares the old and new values with each threshold.
 */
#include "input/ThresholdSwitch.h"

#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(ThresholdSwitch)
{
    type.Field("_value", &ThresholdSwitch::_value)
        .Field("_thresholds", &ThresholdSwitch::_thresholds)
        .Method("SetValue", &ThresholdSwitch::SetValue)
        .Method("Add", &ThresholdSwitch::Add);
}

void ThresholdSwitch::ThresholdDef::DescribeRecord(Engine::RecordBuilder<ThresholdDef>& record)
{
    record.Field("Threshold", &ThresholdDef::Threshold)
        .Field("Above", &ThresholdDef::Above)
        .Field("Below", &ThresholdDef::Below);
}

void ThresholdSwitch::SetValue(float value)
{
    // An Add too small to pass this check is dropped, not saved up.
    if (Engine::Mathf::Approximately(value, _value))
        return;
    // Kept in a local, so a listener's nested write leaves this walk's old and new pair intact.
    const float old = _value;
    _value = value;
    // By index, so that a listener that adds thresholds (the list may grow) leaves the walk valid.
    for (std::size_t i = 0; i < _thresholds.size(); ++i)
    {
        const float threshold = _thresholds[i].Threshold;
        // With a threshold of 5, a step from 2 to 8 raises Above and one from 8 to 2 raises Below.
        if (old < threshold && threshold < value)
            _thresholds[i].Above.Invoke();
        else if (old > threshold && threshold > value)
            _thresholds[i].Below.Invoke();
    }
}

void ThresholdSwitch::Add(float amount)
{
    SetValue(_value + amount);
}

} // namespace Tarn::Corvale::Input
