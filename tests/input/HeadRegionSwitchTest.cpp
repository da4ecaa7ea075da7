/*
 * Tests a switch that raises one hook when the head is within a range of angles about an axis and
 * another when it is outside. The fixture's listeners write each hook into the shared call log,
 * and Take empties that log, so each check sees just the calls since the one before. Head turns
 * reach the switch through the input module, which needs a frame to pick them up.
 */
#include "input/InputFixture.h"

#include "input/DiscreteSwitchTypes.h"
#include "input/HeadRegionSwitch.h"
#include "input/InputTypes.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::HeadRegionSwitch;
using Axis = HeadRegionSwitch::OrbitAxis;

class HeadRegionSwitchTest : public InputTesting::InputFixture
{
protected:
    HeadRegionSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A region about the y axis, 30 degrees either side of 0, following the fixture's module; its hooks
    /// record "inside" and "outside". Left inactive when `activate` is false.
    HeadRegionSwitch& MakeSwitch(bool activate = true)
    {
        Engine::SceneObject& object = Create("Region");
        object.SetActive(false);
        auto& made = object.AddComponent<HeadRegionSwitch>();
        made.SetInput(module);
        made.SetOrbitAxis(Axis::Y);
        // The spread here is the limit on each side of the centre, so 30 covers -30 to 30, 60
        // degrees in all.
        made.SetSpread(30);
        made.Inside().AddListener([this] { calls.Add("inside"); });
        made.Outside().AddListener([this] { calls.Add("outside"); });
        object.SetActive(activate);
        return made;
    }

    /// Turns the head to `yaw` and runs a frame.
    void LookAndStep(float yaw)
    {
        Look(yaw);
        Step();
    }
};

TEST_F(HeadRegionSwitchTest, RaisesOneHookWhenEnabledThenOnlyOnChanges)
{
    LookAndStep(40);
    HeadRegionSwitch& region = MakeSwitch();
    EXPECT_EQ(calls.Take(), (Strings{"outside"})) << "from the module's current head rotation";
    EXPECT_FALSE(region.CurrentlyInside());

    // Only crossings raise a hook: 40 to 30 enters, 30 to -30 stays inside, -31 leaves. A yaw of
    // 185 is the same as -175, far outside.
    const struct
    {
        float yaw;
        Strings calls;
    } frames[] = {
        {40, {}},  {30, {"inside"}}, // exactly the spread off centre counts as inside
        {-30, {}}, {-31, {"outside"}}, {-90, {}}, {5, {"inside"}}, {185, {"outside"}},
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.yaw);
        LookAndStep(frame.yaw);
        EXPECT_EQ(calls.Take(), frame.calls);
    }

    region.SetEnabled(false);
    LookAndStep(0);
    EXPECT_TRUE(calls.Take().empty());
    region.SetEnabled(true);
    // No frame runs between enabling and this check: SetEnabled itself raises the hook for the
    // current side.
    EXPECT_EQ(calls.Take(), (Strings{"inside"}));
    EXPECT_TRUE(region.CurrentlyInside());
    LookAndStep(0);
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(HeadRegionSwitchTest, AListenerMayDisableTheSwitchFromTheFirstHook)
{
    LookAndStep(0);
    HeadRegionSwitch& region = MakeSwitch(false);
    // Added while the object is still inactive, so it is in place for the hook raised on
    // activation. The recording listener was added earlier.
    region.Inside().AddListener([&region] { region.SetEnabled(false); });
    region.GetSceneObject().SetActive(true);
    EXPECT_EQ(calls.Take(), (Strings{"inside"}));
    EXPECT_FALSE(region.Enabled());
    LookAndStep(90);
    EXPECT_TRUE(calls.Take().empty()) << "disabled inside the hook, it no longer listens";
}

TEST_F(HeadRegionSwitchTest, LoadsItsRegion)
{
    // The region loads inactive, which leaves time to give it a module and a listener before its
    // first hook.
    const Engine::Json document = Engine::Json::parse(R"({"objects": [{"name": "Region", "active": false,
        "components": [{"type": "Tarn.Corvale.Input.HeadRegionSwitch", "fields": {
            "_orbitAxis": 0, "_centerAngle": 15, "_spread": 10, "_inside": [], "_outside": []}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Regions", "regions.scene");
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto& region = *scene.GetRootObjects().front()->GetComponent<HeadRegionSwitch>();
    EXPECT_EQ(region.GetOrbitAxis(), Axis::X);
    EXPECT_FLOAT_EQ(region.CenterAngle(), 15);
    EXPECT_FLOAT_EQ(region.Spread(), 10);

    // About x: the head pitched 20 degrees down is 5 off centre.
    region.SetInput(module);
    region.Inside().AddListener([this] { calls.Add("inside"); });
    Look(0, 20);
    // The frame has to run before activation, since the first hook is chosen from the rotation the
    // module already holds.
    Step();
    region.GetSceneObject().SetActive(true);
    EXPECT_EQ(calls.Take(), (Strings{"inside"}));
}

} // namespace
