/*
 * Tests a switch that turns the head's angle about one axis into a progress value from 0 to 1. The
 * formula is checked by passing rotations straight to ProgressFor; the other tests turn the head,
 * step a frame and count the values that reach the SwitchProgress listener. Those counts show when
 * the switch is listening: one value for each frame while it is enabled and its object active,
 * none otherwise. The last test loads the switch from a scene document instead of building it.
 */
#include "input/InputFixture.h"

#include "app/CorvaleApp.h"
#include "input/DiscreteSwitchTypes.h"
#include "input/HeadOrientationSwitch.h"
#include "input/IContinuousSwitch.h"
#include "input/InputTypes.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::HeadOrientationSwitch;
using Tarn::Corvale::Input::IContinuousSwitch;
using Axis = HeadOrientationSwitch::OrbitAxis;

class HeadOrientationSwitchTest : public InputTesting::InputFixture
{
protected:
    HeadOrientationSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A switch about the y axis, centred on 30 degrees with a spread of 90, following the fixture's
    /// module and recording every progress value.
    HeadOrientationSwitch& MakeSwitch()
    {
        Engine::SceneObject& object = Create("Dial");
        // The object is inactive while the switch is set up, so by the time it first becomes
        // active the module, the region and both recording listeners are in place.
        object.SetActive(false);
        auto& made = object.AddComponent<HeadOrientationSwitch>();
        made.SetInput(module);
        made.SetOrbitAxis(Axis::Y);
        made.SetCenterAngle(30);
        made.SetSpread(90);
        made.SwitchProgress().AddListener([this](float value) { progress.push_back(value); });
        made.SwitchTriggered().AddListener([this] { calls.Add("triggered"); });
        object.SetActive(true);
        return made;
    }

    std::vector<float> progress;
};

TEST_F(HeadOrientationSwitchTest, ProgressFollowsTheAngleAboutTheAxis)
{
    struct Case
    {
        const char* name;
        Engine::Vector3 euler;
        Axis axis;
        float center;
        float spread;
        bool counterClockwise;
        float progress;
    };
    // Progress is 0.5 plus the signed shortest angle from the centre divided by the whole spread,
    // clamped to 0..1. For 52.5 degrees about a centre of 30, 22.5 / 90 = 0.25 gives 0.75, and
    // counter-clockwise subtracts it to give 0.25. For 350 about a centre of 10 the angle is -20,
    // not 340, so -20 / 40 gives 0. A spread of 0 yields the midpoint.
    const Case cases[] = {
        {"facing the centre", {0, 30, 0}, Axis::Y, 30, 90, false, 0.5f},
        {"half the spread clockwise", {0, 75, 0}, Axis::Y, 30, 90, false, 1},
        {"a quarter of it", {0, 52.5f, 0}, Axis::Y, 30, 90, false, 0.75f},
        {"half the spread the other way", {0, -15, 0}, Axis::Y, 30, 90, false, 0},
        {"counter-clockwise mirrors", {0, 75, 0}, Axis::Y, 30, 90, true, 0},
        {"counter-clockwise, a quarter", {0, 52.5f, 0}, Axis::Y, 30, 90, true, 0.25f},
        {"beyond the spread is clamped", {0, 100, 0}, Axis::Y, 30, 90, false, 1},
        {"behind (180 degrees off) is clamped", {0, -150, 0}, Axis::Y, 30, 90, false, 1},
        {"the shortest way round 0", {0, 350, 0}, Axis::Y, 10, 40, false, 0},
        {"no spread", {0, 80, 0}, Axis::Y, 30, 0, false, 0.5f},
        {"about x", {20, 0, 0}, Axis::X, 0, 80, false, 0.75f},
        {"about z", {0, 0, -20}, Axis::Z, 0, 80, false, 0.25f},
        {"other axes do not count", {0, 0, 40}, Axis::Y, 0, 80, false, 0.5f},
    };
    HeadOrientationSwitch& dial = MakeSwitch();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dial.SetOrbitAxis(c.axis);
        dial.SetCenterAngle(c.center);
        dial.SetSpread(c.spread);
        dial.SetCounterClockwise(c.counterClockwise);
        // ProgressFor takes the rotation as an argument, so one dial serves every case without
        // turning the head or running a frame.
        EXPECT_NEAR(dial.ProgressFor(Engine::Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z)), c.progress, 1e-5f);
    }
}

TEST_F(HeadOrientationSwitchTest, FollowsTheHeadOnlyWhileEnabledAndNeverTriggers)
{
    HeadOrientationSwitch& dial = MakeSwitch();
    EXPECT_EQ(dial.GetSceneObject().GetComponent<IContinuousSwitch>(), static_cast<IContinuousSwitch*>(&dial));
    Look(75);
    Step();
    Look(30);
    Step();
    // Two frames give exactly two values, so becoming active reports nothing by itself; the first
    // value waits for the next frame.
    EXPECT_EQ(progress.size(), 2u);
    EXPECT_NEAR(progress.at(0), 1, 1e-5f);
    EXPECT_NEAR(progress.at(1), 0.5f, 1e-5f);

    IContinuousSwitch& continuous = dial;
    continuous.SetEnabled(false);
    Step(3);
    EXPECT_EQ(progress.size(), 2u);
    continuous.SetEnabled(true);
    // The head has not moved since the last report, yet a third value arrives: the switch reports
    // per frame, not per change.
    Step();
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_FALSE(continuous.Triggered());
    EXPECT_TRUE(calls.Take().empty()) << "the switch never raises SwitchTriggered";
    EXPECT_TRUE(log.Lines().empty());
}

// The wait-for-continuous-switch step resets a disabled switch with SwitchReset(true) and then expects
// it enabled and reporting; SwitchReset(false) leaves it disabled.
TEST_F(HeadOrientationSwitchTest, ResetStartsOverAndSetsTheEnabledFlag)
{
    HeadOrientationSwitch& dial = MakeSwitch();
    dial.SetTriggered(true);
    dial.SetEnabled(false);
    dial.SwitchReset(true);
    EXPECT_TRUE(dial.Enabled());
    Look(-15);
    Step();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_NEAR(progress.back(), 0, 1e-5f);
    EXPECT_TRUE(dial.Triggered()) << "the authored flag is the switch's own";

    dial.SwitchReset(true); // while enabled: one listener, not two
    Step();
    // Had the second reset added another listener, this one frame would have reported twice and
    // the count would be 3.
    EXPECT_EQ(progress.size(), 2u);

    dial.SwitchReset(false);
    EXPECT_FALSE(dial.Enabled());
    Step();
    EXPECT_EQ(progress.size(), 2u);

    // On an inactive object the flag is recorded, and the switch follows the head once active.
    dial.GetSceneObject().SetActive(false);
    dial.SwitchReset(true);
    Step();
    EXPECT_EQ(progress.size(), 2u);
    dial.GetSceneObject().SetActive(true);
    Step();
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HeadOrientationSwitchTest, AnAxisNumberThatNamesNoAxisIsReportedAndIgnored)
{
    Engine::SceneObject& object = Create("Dial");
    // MakeSwitch is not used here because it sets a valid axis and activates the object; the bad
    // axis has to be in place before the switch first becomes active.
    object.SetActive(false);
    auto& dial = object.AddComponent<HeadOrientationSwitch>();
    dial.SetInput(module);
    dial.SetOrbitAxis(static_cast<Axis>(7));
    dial.SwitchProgress().AddListener([this](float value) { progress.push_back(value); });
    int gazeReports = 0;
    module->GazeChange.AddListener([&gazeReports](Engine::PointerEventData*) { ++gazeReports; });
    object.SetActive(true);
    Step(2);
    // The log holds the error once although two frames ran, so the bad axis is not reported again
    // for each frame.
    EXPECT_EQ(log.Errors(), (Strings{"[Tarn.Corvale.Input.HeadOrientationSwitch]: Orbit axis 7 is not an axis; the "
                                     "switch does not follow the head."}));
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(gazeReports, 2) << "the module's frame goes on";
}

// Without an input module of its own the switch follows the application root's, and loads its fields.
TEST(HeadOrientationSwitchScene, LoadsAndFollowsTheApplicationRootsModule)
{
    Tarn::Corvale::Input::RegisterInputTypes();
    Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    // Declared before the world so that it captures messages from loading and is destroyed after
    // the world.
    Testing::LogCapture log;
    Engine::World world;
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "switches-basic");
    ASSERT_NE(project, nullptr);
    ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene"), nullptr);
    auto* app = Tarn::Corvale::CorvaleApp::App();
    ASSERT_NE(app, nullptr);

    const Engine::Json document = Engine::Json::parse(R"({"objects": [{"name": "Dial", "components": [
        {"type": "Tarn.Corvale.Input.HeadOrientationSwitch", "fields": {"_triggered": true, "_orbitAxis": "Y",
         "_centerAngle": -90, "_spread": 60, "_counterClockwise": true}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Dials", "dials.scene");
    // The streamed message is evaluated only when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto& dial = *scene.GetRootObjects().front()->GetComponent<HeadOrientationSwitch>();
    EXPECT_TRUE(dial.Triggered());
    EXPECT_EQ(dial.GetOrbitAxis(), Axis::Y);
    EXPECT_FLOAT_EQ(dial.CenterAngle(), -90);
    EXPECT_FLOAT_EQ(dial.Spread(), 60);
    EXPECT_TRUE(dial.CounterClockwise());
    // The document names no input module, so this one comes from the application root, which is
    // why the main scene is loaded first. The cast gives both pointers a common type to compare.
    EXPECT_EQ(static_cast<Engine::Component*>(dial.Input()), app->Input());

    std::vector<float> progress;
    dial.SwitchProgress().AddListener([&progress](float value) { progress.push_back(value); });
    // -105 is 15 degrees to the negative side of the centre at -90: -15 / 60 = -0.25, and
    // counter-clockwise flips the sign, so progress is 0.5 + 0.25 = 0.75.
    world.GetHeadset().SetHeadLocalRotation(Engine::Quaternion::Euler(0, -105, 0));
    world.Step(1.0 / 60);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_NEAR(progress.front(), 0.75f, 1e-5f);
}

} // namespace
