#include "input/InputFixture.h"

#include "input/CorvaleInputModule.h"
#include "platform/events/InputModule.h"
#include "platform/physics/Collider.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace
{

using InputTesting::GazeTarget;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::CorvaleInputModule;

constexpr float Pi = std::numbers::pi_v<float>;

class CorvaleInputModuleTest : public InputTesting::InputFixture
{
};

TEST(CorvaleInputModuleMath, NormalizedCartesianToSpherical)
{
    struct Case
    {
        Engine::Vector3 direction;
        float azimuth;
        float elevation;
    };
    const Case cases[] = {{{0, 0, 1}, Pi / 2, 0},       // x of exactly 0 counts as the smallest positive float
                          {{0, 0, -3}, -Pi / 2, 0},     // normalised first
                          {{-1, 0, 0}, Pi, 0},          // negative x turns by pi
                          {{1, 0, 0}, 0, 0},            //
                          {{1, 0, 1}, Pi / 4, 0},       //
                          {{-1, 0, 1}, 3 * Pi / 4, 0},  // atan(-1) + pi
                          {{0, 1, 0}, 0, Pi / 2},       // straight up
                          {{0, -2, 0}, 0, -Pi / 2},     //
                          {{0, 1, 1}, Pi / 2, Pi / 4}}; //
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction.ToString());
        const Engine::Vector2 pose = CorvaleInputModule::NormalizedCartesianToSpherical(c.direction);
        EXPECT_NEAR(pose.x, c.azimuth, 1e-6f);
        EXPECT_NEAR(pose.y, c.elevation, 1e-6f);
    }
}

TEST(CorvaleInputModuleMath, GazePointerIdIsNoOtherPointer)
{
    const int id = CorvaleInputModule::GazePointerId();
    EXPECT_EQ(id, CorvaleInputModule::GazePointerId());
    EXPECT_GE(id, 1024) << "mouse ids are negative and touches count from 0";
}

// The gaze sits at the hotspot of the eye texture while stereo rendering is on, of the screen
// otherwise; the ray through it finds what the head faces.
TEST_F(CorvaleInputModuleTest, GazeSitsAtTheHotspotOfTheRenderTarget)
{
    struct Case
    {
        bool stereo;
        Engine::Vector2 hotspot;
        Engine::Vector2 position;
    };
    const Case cases[] = {{true, {0.5f, 0.5f}, {512, 512}},
                          {false, {0.5f, 0.5f}, {960, 540}},
                          {true, {0.25f, 0.75f}, {256, 768}},
                          {false, {0, 1}, {0, 1080}}};
    world.GetHeadset().SetEyeTextureSize(1024, 1024);
    world.GetHeadset().SetScreenSize(1920, 1080);
    Engine::Vector2 seen;
    module->GazeChange.AddListener([&seen](Engine::PointerEventData* gaze) { seen = gaze->position; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stereo " << c.stereo << " hotspot " << c.hotspot.ToString());
        world.GetHeadset().SetStereoEnabled(c.stereo);
        module->SetHotspot(c.hotspot);
        Step();
        EXPECT_FLOAT_EQ(seen.x, c.position.x);
        EXPECT_FLOAT_EQ(seen.y, c.position.y);
    }

    // The centre of the view finds what the head is turned to.
    AddTarget("Ahead", {0, 0, 5});
    AddTarget("Right", {5, 0, 5});
    module->SetHotspot({0.5f, 0.5f});
    Look(45);
    Step();
    ASSERT_FALSE(module->GetGazeRaycastResults().empty());
    EXPECT_EQ(module->GetGazeRaycastResults().front().sceneObject->Name(), "Right");
}

// Every frame, after the pointer events, the head rotation goes out and then the gaze record.
TEST_F(CorvaleInputModuleTest, PublishesTheHeadRotationAndTheGazeEachFrame)
{
    AddTarget("Box", {0, 0, 5});
    std::vector<Engine::Quaternion> rotations;
    std::vector<Engine::PointerEventData*> records;
    module->HeadOrientationChange.AddListener(
        [&](Engine::Quaternion rotation)
        {
            rotations.push_back(rotation);
            calls.Add("head");
        });
    module->GazeChange.AddListener(
        [&](Engine::PointerEventData* gaze)
        {
            records.push_back(gaze);
            calls.Add("gaze " + (gaze->currentRaycast.IsValid() ? gaze->currentRaycast.sceneObject->Name() : "-"));
        });

    Step();
    Look(90);
    Step();
    Look(0, 30);
    Step();

    EXPECT_EQ(calls.Take(), (Strings{"Box.enter", "head", "gaze Box", "Box.exit", "head", "gaze -", "head", "gaze -"}));
    ASSERT_EQ(rotations.size(), 3u);
    EXPECT_EQ(rotations[1], Engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(rotations[2], world.GetHeadset().HeadLocalRotation());
    EXPECT_EQ(module->HeadOrientation(), rotations[2]);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], records[2]) << "one record lives from frame to frame";
    EXPECT_EQ(records[0]->pointerId, CorvaleInputModule::GazePointerId());
    EXPECT_EQ(records[0]->button, Engine::InputButton::Left);

    // The delta runs from the pose at the record's creation (facing ahead) to the pose now: the
    // head is pitched 30 degrees down, so the elevation fell by pi/6.
    EXPECT_NEAR(records[2]->delta.x, 0, 1e-5f);
    EXPECT_NEAR(records[2]->delta.y, Pi / 6, 1e-5f);
}

// Exits run from the old object up to the nearest common ancestor, enters from the new object up
// to it; a parent whose child becomes the target stays entered.
TEST_F(CorvaleInputModuleTest, EnterAndExitFollowTheHierarchy)
{
    GazeTarget& group = AddTarget("Group", {0, 0, 5}, nullptr, false);
    AddTarget("Left", {-5, 0, 0}, &group.GetTransform());
    AddTarget("Ahead", {0, 0, 0}, &group.GetTransform());
    AddTarget("Other", {5, 0, 5});

    Look(-45);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Left.enter", "Group.enter"}));
    Look(0);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Left.exit", "Ahead.enter"})) << "the group stays entered";
    Look(45);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Ahead.exit", "Group.exit", "Other.enter"}));
    Look(180);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Other.exit"}));
    Step();
    EXPECT_TRUE(calls.Take().empty()) << "looking at nothing sends nothing more";
}

// A press sends pointer-down at once; the trigger delay later, in real time, pointer-up and a click.
// Game time runs at a quarter here, so a wait on game time would come four times too late.
TEST_F(CorvaleInputModuleTest, TriggerPressesAtOnceAndClicksAfterTheDelay)
{
    AddTarget("Box", {0, 0, 5});
    module->SetTriggerDelay(0.5f);
    world.SetTimeScale(0.25);
    Step();
    calls.Clear();

    PullTrigger();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.down"}));
    PullTrigger(); // ignored while the press is in progress
    Step(29);
    EXPECT_TRUE(calls.Take().empty()) << "29 frames of real time: 0.483 s";
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.up", "Box.click"})) << "the 30th frame reaches 0.5 s";
    Step(40);
    EXPECT_TRUE(calls.Take().empty()) << "the press made during the delay is not replayed";

    PullTrigger();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.down"})) << "the next press after the click works";
}

// When the gaze has left the pressed object, the release sends it pointer-up and no click; the
// object now under the gaze is entered in the release frame. Another part of the same click
// handler still counts as the pressed object.
TEST_F(CorvaleInputModuleTest, ReleaseClicksOnlyTheObjectStillUnderTheGaze)
{
    GazeTarget& panel = AddTarget("Panel", {0, 0, 5}, nullptr, false);
    for (const char* part : {"PartA", "PartB"})
    {
        Engine::SceneObject& object = Create(part, &panel.GetTransform());
        object.GetTransform().SetLocalPosition({part[4] == 'A' ? -5.0f : 0.0f, 0, 0});
        object.AddComponent<Engine::BoxCollider>();
    }
    AddTarget("Box", {5, 0, 5});
    module->SetTriggerDelay(0.1f);

    Look(-45);
    Step();
    PullTrigger();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Panel.enter", "Panel.down"}));
    Look(0);
    StepSeconds(0.2);
    EXPECT_EQ(calls.Take(), (Strings{"Panel.up", "Panel.click"})) << "PartB belongs to the same click handler";

    // The gaze moves on during the delay: the move step leaves the panel, the release only lets go.
    PullTrigger();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Panel.down"}));
    Look(45);
    StepSeconds(0.2);
    EXPECT_EQ(calls.Take(), (Strings{"Panel.exit", "Box.enter", "Panel.up"}));

    // The gaze moves on in the release frame itself: the release sends the exits and enters.
    Look(0);
    Step();
    PullTrigger();
    Step();
    calls.Clear();
    Step(5);
    Look(45);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Panel.up", "Panel.exit", "Box.enter"}));
}

// A press on nothing sends nothing, yet blocks further presses until the delay has passed.
TEST_F(CorvaleInputModuleTest, TriggerOnNothingStillBlocksForTheDelay)
{
    AddTarget("Box", {0, 0, 5});
    module->SetTriggerDelay(0.5f);
    Look(180);
    Step();
    PullTrigger();
    Step();
    Look(0);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.enter"}));
    PullTrigger();
    Step();
    EXPECT_TRUE(calls.Take().empty()) << "the press on nothing is still in progress";
    StepSeconds(0.5);
    EXPECT_TRUE(calls.Take().empty()) << "its release clicks nothing";
    PullTrigger();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.down"}));
}

// A switch disabled while gazed at takes itself out of the enter target; enabled again under the
// gaze, it gets a fresh enter on the next frame. Without that it would stay un-entered.
TEST_F(CorvaleInputModuleTest, DisabledWhileGazedGetsAFreshEnter)
{
    for (const bool clears : {true, false})
    {
        SCOPED_TRACE(clears ? "takes itself out" : "does not");
        GazeTarget& target = AddTarget(clears ? "Switch" : "Plain", {0, 0, 5});
        target.clearEnterOnDisable = clears;
        Step();
        EXPECT_EQ(calls.Take(), (Strings{target.Name() + ".enter"}));

        target.SetEnabled(false);
        target.SetEnabled(true);
        Step();
        const Strings seen = calls.Take();
        if (clears)
        {
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), "Switch.enter");
            EXPECT_EQ(module->GetGazeRaycastResults().front().sceneObject.Get(), &target.GetSceneObject());
        }
        else
        {
            EXPECT_TRUE(seen.empty());
        }
        Engine::DestroyImmediate(target.GetSceneObject());
        Step();
        calls.Clear();
    }

    // Only the enter target itself is taken out.
    AddTarget("Box", {0, 0, 5});
    Step();
    calls.Clear();
    module->RemoveFromPointerEnter(&camera->GetSceneObject());
    Step();
    EXPECT_TRUE(calls.Take().empty()) << "the box was not entered afresh";
}

// Handing input to another module sends the gaze's exits and drops its record; coming back makes a
// new record whose pose is taken afresh.
TEST_F(CorvaleInputModuleTest, DeactivationExitsAndForgetsTheGaze)
{
    AddTarget("Box", {0, 0, 5});
    Engine::SceneObject& selected = Create("Selected");
    events->SetFirstSelected(&selected);
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.enter"}));
    EXPECT_EQ(events->CurrentSelected(), &selected) << "activation selects the first-selected object";
    EXPECT_TRUE(module->IsActiveModule());

    Look(30);
    module->SetEnabled(false);
    EXPECT_EQ(calls.Take(), (Strings{"Box.exit"}));
    EXPECT_EQ(events->CurrentSelected(), nullptr);
    EXPECT_EQ(module->GetPointerData(CorvaleInputModule::GazePointerId(), false).data, nullptr);

    module->SetEnabled(true);
    Engine::Vector2 delta{1, 1};
    module->GazeChange.AddListener([&delta](Engine::PointerEventData* gaze) { delta = gaze->delta; });
    Step();
    EXPECT_EQ(delta, Engine::Vector2::Zero()) << "the new record's pose is the pose of its first frame";
}

// Once the lists have grown, a frame of gaze processing allocates nothing, also while the gaze
// moves between objects.
TEST_F(CorvaleInputModuleTest, GazeStepAllocatesNothing)
{
    AddTarget("Left", {-5, 0, 5});
    AddTarget("Right", {5, 0, 5});
    module->HeadOrientationChange.AddListener([](Engine::Quaternion) {});
    module->GazeChange.AddListener([](Engine::PointerEventData*) {});
    for (int i = 0; i < 4; ++i)
    {
        Look(i % 2 == 0 ? -45.0f : 45.0f);
        Step();
    }
    GazeTarget::Calls = nullptr; // the targets still get their events, without recording them
    const auto before = Testing::AllocationCount();
    for (int i = 0; i < 10; ++i)
    {
        Look(i % 2 == 0 ? -45.0f : 45.0f);
        module->Process();
    }
    EXPECT_EQ(Testing::AllocationCount(), before);
}

} // namespace

namespace
{

// A click that hands the input to another module (the story moving on to a focus change) drops the
// gaze record in the middle of the release; the module stops there instead of using it, and the
// gaze's exits go out with the deactivation.
TEST_F(CorvaleInputModuleTest, AClickThatHandsTheInputOverEndsTheFrame)
{
    GazeTarget& box = AddTarget("Box", {0, 0, 5});
    int gazeEvents = 0;
    module->GazeChange.AddListener([&gazeEvents](Engine::PointerEventData*) { ++gazeEvents; });
    box.onClick = [this] { module->SetEnabled(false); };
    Step();
    PullTrigger();
    Step();
    gazeEvents = 0;
    calls.Clear();
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"Box.up", "Box.click", "Box.exit"}));
    EXPECT_EQ(gazeEvents, 0);
    EXPECT_EQ(module->GetPointerData(CorvaleInputModule::GazePointerId(), false).data, nullptr);
}

} // namespace
