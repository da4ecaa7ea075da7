#pragma once
// ThresholdSwitch: a value that raises hooks when it crosses authored thresholds. A gaze incrementer
// typically feeds it through Add.
//
// Writing Value (`new` not approximately the stored value; `old` the stored one): the value is stored
// first, then for each threshold in array order `Above` is raised when old < threshold < new, or
// `Below` when old > threshold > new. The comparisons are strict: arriving exactly on a threshold
// raises nothing, and leaving from exactly on it raises nothing either. Listeners run inside the
// write and may write Value again (that write finishes first).

#include "platform/core/EventHook.h"
#include "platform/serialization/RecordBuilderFwd.h"
#include "platform/world/Component.h"

#include <vector>

namespace Tarn::Corvale::Input
{

class ThresholdSwitch : public Engine::Component
{
    TARN_OBJECT(ThresholdSwitch, Engine::Component, "Tarn.Corvale.Input.ThresholdSwitch")

public:
    /// One threshold and the hooks of crossing it upwards and downwards.
    struct ThresholdDef
    {
        float Threshold = 0;
        Engine::EventHook<> Above;
        Engine::EventHook<> Below;

        static void DescribeRecord(Engine::RecordBuilder<ThresholdDef>& record);
    };

    /// The value (the authored starting value until the first write).
    float Value() const noexcept { return _value; }
    void SetValue(float value);
    /// SetValue(Value() + amount).
    void Add(float amount);

    std::vector<ThresholdDef>& Thresholds() noexcept { return _thresholds; }
    const std::vector<ThresholdDef>& Thresholds() const noexcept { return _thresholds; }

private:
    float _value = 0;
    std::vector<ThresholdDef> _thresholds;
};

} // namespace Tarn::Corvale::Input
