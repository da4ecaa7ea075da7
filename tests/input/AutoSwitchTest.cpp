/*
 * Checks that an AutoSwitch raises its hooks when it becomes enabled or disabled, through its own
 * flag or its object's active state. In a development build each ordinary hook is followed by its
 * debug-only one. One test adds listeners in code and compares the order of calls; the other loads
 * hooks from a scene document and reads their effect on a second component.
 */
#include "support/SceneFixture.h"

#include "core/Notify.h"
#include "input/AutoSwitch.h"
#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/ThresholdSwitch.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::AutoSwitch;

class AutoSwitchTest : public Testing::SceneFixture
{
protected:
    // Runs before each test body, so the component types are registered before one is added or
    // loaded by name.
    AutoSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }
};

TEST_F(AutoSwitchTest, RaisesItsHooksOnEveryEnableAndDisable)
{
    Engine::SceneObject& object = Create("Auto");
    // Inactive while the listeners are added, so the first enable comes after them and is
    // recorded.
    object.SetActive(false);
    auto& automatic = object.AddComponent<AutoSwitch>();
    automatic.OnEnableHook().AddListener([this] { calls.Add("enable"); });
    automatic.OnDisableHook().AddListener([this] { calls.Add("disable"); });
    automatic.OnEnableDebugOnly().AddListener([this] { calls.Add("enable (debug)"); });
    automatic.OnDisableDebugOnly().AddListener([this] { calls.Add("disable (debug)"); });

    object.SetActive(true);
    automatic.SetEnabled(false);
    automatic.SetEnabled(false); // no change, nothing raised
    automatic.SetEnabled(true);
    object.SetActive(false);

    // Four changes give four entries, or eight in a development build.
    Strings expected;
    for (const char* step : {"enable", "disable", "enable", "disable"})
    {
        expected.emplace_back(step);
        if (Tarn::Core::NotifyDevelopmentBuild)
            expected.push_back(std::string(step) + " (debug)");
    }
    EXPECT_EQ(calls.Take(), expected);
}

// A stored switch whose enable adds 1 to a threshold switch, and whose disable, in a development
// build, adds 10 more.
TEST_F(AutoSwitchTest, LoadsItsHooks)
{
    const Engine::Json document = Engine::Json::parse(R"({"objects": [
        {"name": "Gauge", "components": [{"type": "Tarn.Corvale.Input.ThresholdSwitch", "id": 1}]},
        {"name": "Auto", "components": [{"type": "Tarn.Corvale.Input.AutoSwitch", "fields": {
            "_onEnable": [{"target": {"id": 1}, "method": "Add", "argument": 1.0}],
            "_onDisable": [],
            "_onEnableDebugOnly": [],
            "_onDisableDebugOnly": [{"target": {"id": 1}, "method": "Add", "argument": 10.0}]}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Autos", "autos.scene");
    // The message is evaluated only on failure, when the list has a first entry.
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto& gauge = *scene.GetRootObjects()[0]->GetComponent<Tarn::Corvale::Input::ThresholdSwitch>();
    // Loading enables the switch, which already adds 1.
    EXPECT_FLOAT_EQ(gauge.Value(), 1);
    scene.GetRootObjects()[1]->SetActive(false);
    // The ordinary disable hook is empty, so only the debug-only one can add its 10.
    EXPECT_FLOAT_EQ(gauge.Value(), Tarn::Core::NotifyDevelopmentBuild ? 11 : 1);
}

} // namespace
