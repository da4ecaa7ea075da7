/*
 * Checks when a switch that holds a number reports crossing its thresholds. Each switch is loaded
 * from a JSON document built in memory, and listeners on its hooks write the threshold and the
 * current value to the fixture's call log. The tests then change the value, directly or through an
 * event hook's persisted listener, and compare the log and the final value with what they expect.
 */
#include "support/SceneFixture.h"

#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/ThresholdSwitch.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::ThresholdSwitch;

class ThresholdSwitchTest : public Testing::SceneFixture
{
protected:
    ThresholdSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A switch starting at `value` with thresholds 1 and 2, whose hooks record "<threshold> above" and
    /// "<threshold> below" with the value the listener saw.
    ThresholdSwitch& MakeSwitch(float value)
    {
        // The brace nesting decides the JSON shape: a list made up of pairs that begin with a
        // string becomes an object, other lists become arrays. Here "_thresholds" is an array of
        // two objects.
        const Engine::Json document = {
            {"objects",
             {{{"name", "Gauge"},
               {"components",
                {{{"type", "Tarn.Corvale.Input.ThresholdSwitch"},
                  {"fields", {{"_value", value}, {"_thresholds", {{{"Threshold", 1}}, {{"Threshold", 2}}}}}}}}}}}}};
        Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Gauges", "gauges.scene");
        auto& made = *scene.GetRootObjects().front()->GetComponent<ThresholdSwitch>();
        // Taken by reference, since listeners added to a copy would never be raised by the switch.
        for (ThresholdSwitch::ThresholdDef& threshold : made.Thresholds())
        {
            // The name is copied into the listeners because this string ends with the loop pass.
            // The value is read when the hook runs, so the log also shows that the switch stores
            // its new value before it raises a hook.
            const std::string name = std::to_string(static_cast<int>(threshold.Threshold));
            threshold.Above.AddListener([this, name, &made]
                                        { calls.Add(name + " above at " + std::to_string(made.Value())); });
            threshold.Below.AddListener([this, name, &made]
                                        { calls.Add(name + " below at " + std::to_string(made.Value())); });
        }
        return made;
    }
};

TEST_F(ThresholdSwitchTest, CrossingsRaiseTheHooksOfEachThresholdInArrayOrder)
{
    struct Case
    {
        const char* name;
        float start;
        std::function<void(ThresholdSwitch&)> change;
        Strings calls;
        float value;
    };
    const Case cases[] = {
        {"up across one", 0, [](ThresholdSwitch& s) { s.SetValue(1.5f); }, {"1 above at 1.500000"}, 1.5f},
        {"down across one", 1.5f, [](ThresholdSwitch& s) { s.SetValue(0.5f); }, {"1 below at 0.500000"}, 0.5f},
        {"up across both",
         0,
         [](ThresholdSwitch& s) { s.SetValue(3); },
         {"1 above at 3.000000", "2 above at 3.000000"},
         3},
        {"down across both, still in array order",
         3,
         [](ThresholdSwitch& s) { s.Add(-3); },
         {"1 below at 0.000000", "2 below at 0.000000"},
         0},
        {"arriving on a threshold, then leaving it",
         0,
         [](ThresholdSwitch& s)
         {
             // 0 to 1 lands on the first threshold, and 1 to 2 leaves it and lands on the second.
             // Neither is a crossing: the value has to start strictly on one side and end strictly
             // on the other.
             s.Add(1);
             s.Add(1);
         },
         {},
         2},
        {"leaving a threshold downwards", 1, [](ThresholdSwitch& s) { s.SetValue(0); }, {}, 0},
        {"within one band", 1.2f, [](ThresholdSwitch& s) { s.SetValue(1.8f); }, {}, 1.8f},
        {"a hair across counts as no change",
         std::nextafter(1.0f, 0.0f),
         [](ThresholdSwitch& s) { s.SetValue(std::nextafter(1.0f, 2.0f)); },
         {},
         std::nextafter(1.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is not emptied between loading and the change, so a hook raised by loading, say
        // for a start value of 3, would fail the case too.
        ThresholdSwitch& gauge = MakeSwitch(c.start);
        EXPECT_FLOAT_EQ(gauge.Value(), c.start);
        c.change(gauge);
        EXPECT_EQ(calls.Take(), c.calls);
        EXPECT_FLOAT_EQ(gauge.Value(), c.value);
    }
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

// A gaze incrementer reaches Add through an authored listener with its own float.
TEST_F(ThresholdSwitchTest, AuthoredListenersCanAddToTheValue)
{
    ThresholdSwitch& gauge = MakeSwitch(0);
    Engine::EventHook<float> increment;
    increment.PersistedListeners().push_back({Engine::Ref<Engine::Object>(&gauge), "Add", {}, true});
    // The first 0.75 stays below threshold 1; the second brings the value to 1.5 and crosses it,
    // so one call is logged.
    increment.Invoke(0.75f);
    increment.Invoke(0.75f);
    EXPECT_FLOAT_EQ(gauge.Value(), 1.5f);
    EXPECT_EQ(calls.Take(), (Strings{"1 above at 1.500000"}));
}

} // namespace
