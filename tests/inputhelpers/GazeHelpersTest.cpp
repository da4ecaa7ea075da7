/*
 * Checks components that react to being looked at: one plays a sequence, one raises amounts over
 * time, one reports how directly the camera faces an object, and one splits a panel into a forward
 * and a back region. The tests call the pointer handlers themselves, with a null record, or move
 * the camera, and then step time to see the result. The panel tests have their own fixture,
 * because that switch has to be wired up before it becomes active.
 */
#include "input/helpers/GazeGuide.h"
#include "input/helpers/GazeIncrementer.h"
#include "input/helpers/GazeSequence.h"
#include "input/helpers/InputHelperTypes.h"
#include "input/helpers/PanelAdvanceSwitch.h"

#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/math/Curve.h"

#include <cmath>
#include <filesystem>

using Engine::Vector3;
using Tarn::Corvale::Sequencer::PlayState;
namespace Input = Tarn::Corvale::Input;

namespace GazeHelpersTests
{

class GazeHelpersTest : public Testing::SceneFixture
{
protected:
    void SetUp() override { Input::RegisterInputHelperTypes(); }
};

TEST_F(GazeHelpersTest, AGazeSequencePausesWhenTheGazeLeavesAndEndsDisabled)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "app-features");
    ASSERT_NE(project, nullptr);
    // The cast gives null both for a missing asset and for one of another type, so the check below
    // covers both.
    auto* narration = dynamic_cast<Tarn::Corvale::Sequencer::Data::SequenceGraph*>(
        project->Assets().LoadAtPath("Assets/Resources/Sequences/Narration.asset"));
    ASSERT_NE(narration, nullptr);

    Engine::SceneObject& frame = Create("Frame");
    auto& collider = frame.AddComponent<Engine::BoxCollider>();
    auto& gaze = frame.AddComponent<Input::GazeSequence>();
    gaze.SetSequence(narration);
    // The player does not exist until a frame has run, so this step has to come before the first
    // use of Player().
    Step();
    ASSERT_NE(gaze.Player(), nullptr) << "a player is added on the first frame";
    Tarn::Corvale::Sequencer::SequencePlayer& player = *gaze.Player();

    gaze.OnPointerEnter(nullptr);
    EXPECT_EQ(player.State(), PlayState::Playing);
    StepSeconds(0.2);
    gaze.OnPointerExit(nullptr);
    EXPECT_EQ(player.State(), PlayState::Paused);
    // This second does not count towards the sequence. Playing time is 0.2 s before the pause and
    // 0.2 s after it, and the sequence ends within the 0.2 s after that.
    StepSeconds(1);
    EXPECT_EQ(player.State(), PlayState::Paused) << "paused while looked away";
    gaze.OnPointerEnter(nullptr);
    EXPECT_EQ(player.State(), PlayState::Playing);
    StepSeconds(0.2);
    EXPECT_TRUE(gaze.Enabled());
    StepSeconds(0.2);
    EXPECT_FALSE(gaze.Enabled()) << "closed: it can no longer be gazed at";
    EXPECT_FALSE(collider.Enabled());
}

TEST_F(GazeHelpersTest, AnIncrementerRaisesItsRatePerSecondWhileLookedAt)
{
    auto& incrementer = Create("Meter").AddComponent<Input::GazeIncrementer>();
    incrementer.SetRate(2);
    float total = 0;
    incrementer.Increment().AddListener([&](float amount) { total += amount; });
    Step();
    incrementer.OnPointerEnter(nullptr);
    StepSeconds(1);
    incrementer.OnPointerExit(nullptr);
    // The total is a sum of amounts raised over many frames, at 2 per second for one second, so it
    // is compared with a tolerance.
    EXPECT_NEAR(total, 2, 0.05f);
    const float atExit = total;
    Step(10);
    EXPECT_EQ(total, atExit) << "leaving stops it at once";
}

TEST_F(GazeHelpersTest, TheGuideTellsTheRingHowDirectlyTheCameraLooks)
{
    Tarn::Corvale::CorvaleAppData data;
    Engine::SceneObject& camera = Create("Camera");
    Engine::SceneObject& root = Create("App");
    // The application object stays inactive until its data and camera are set, so that it does not
    // start up without them.
    root.SetActive(false);
    auto& app = root.AddComponent<Tarn::Corvale::CorvaleApp>();
    app.SetData(&data);
    app.SetMainCamera(&camera.GetTransform());
    root.SetActive(true);

    Engine::SceneObject& target = Create("Target");
    // One unit right and one ahead is 45 degrees off a camera at the origin looking along +z. The
    // expected value is the cosine of that angle, about 0.707, and it rises to 1 once the camera
    // has turned by 45 degrees.
    target.GetTransform().SetPosition({1, 0, 1});
    auto& ring = Create("Ring").AddComponent<Tarn::Corvale::UI::GazeGuideUI>();
    target.AddComponent<Input::GazeGuide>().SetGazeUI(&ring);
    Step();
    EXPECT_NEAR(ring.GazeValue(), std::sqrt(0.5f), 1e-5f) << "45 degrees off the view";
    camera.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 45, 0));
    Step();
    EXPECT_NEAR(ring.GazeValue(), 1, 1e-5f) << "dead on";
}

class PanelAdvanceSwitchTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Input::RegisterInputHelperTypes();
        // Two opposite corners are enough to give the mesh its extent: 2 wide, 1 high and 0.2
        // deep, centred on the origin.
        panelMesh.SetVertices({{-1, -0.5f, -0.1f}, {1, 0.5f, 0.1f}});
        panel.AddComponent<Engine::MeshFilter>().SetSharedMesh(&panelMesh);
        // Kept inactive until the colliders, mounts and layout are set, so that the switch first
        // becomes active fully wired.
        switchObject.SetActive(false);
        Engine::SceneObject& forward = Create("Forward", &switchObject.GetTransform());
        Engine::SceneObject& back = Create("Back", &switchObject.GetTransform());
        forwardSwitch = &forward.AddComponent<Input::GazeSuperSwitch>();
        backSwitch = &back.AddComponent<Input::GazeSuperSwitch>();
        panelSwitch = &switchObject.AddComponent<Input::PanelAdvanceSwitch>();
        panelSwitch->Wire(&forward.AddComponent<Engine::BoxCollider>(), &forwardMount.GetTransform(),
                          &back.AddComponent<Engine::BoxCollider>(), &backMount.GetTransform());
        // In the tests below, 0.1 is the gap between a mount and the panel's edge, 0.25 the share
        // of the width given to the back region, and 0.5 the wait in seconds before the regions
        // work.
        panelSwitch->SetLayout({0.1f, 0, 0}, Vector3::One(), 0.25f, 0.5f);
        switchObject.SetActive(true);
    }
    // Finds a direct child by name and dereferences it unchecked, so the name must be "Forward" or
    // "Back".
    Engine::BoxCollider& Collider(const char* name)
    {
        return *switchObject.GetTransform().Find(name)->GetSceneObject().GetComponent<Engine::BoxCollider>();
    }

    Engine::Mesh panelMesh;
    // Members are initialised in the order they are declared, so the switch object has to stay
    // above the two mounts that take it as their parent.
    Engine::SceneObject& panel = Create("Panel");
    Engine::SceneObject& switchObject = Create("Switch");
    Engine::SceneObject& forwardMount = Create("Forward Mount", &switchObject.GetTransform());
    Engine::SceneObject& backMount = Create("Back Mount", &switchObject.GetTransform());
    Input::GazeSuperSwitch* forwardSwitch = nullptr;
    Input::GazeSuperSwitch* backSwitch = nullptr;
    Input::PanelAdvanceSwitch* panelSwitch = nullptr;
};

TEST_F(PanelAdvanceSwitchTest, TheTwoRegionsTileThePanelAndWaitBeforeTheyWork)
{
    panel.GetTransform().SetLocalScale({2, 2, 2});
    panelSwitch->SetPanel(panel.GetComponent<Engine::MeshFilter>());
    EXPECT_EQ(switchObject.GetTransform().Parent(), &panel.GetTransform());
    const Engine::BoxCollider& forward = Collider("Forward");
    const Engine::BoxCollider& back = Collider("Back");
    // The panel is 2 wide, from -1 to 1. Forward takes three quarters, from -1 to 0.5, with its
    // centre at -0.25; back takes the rest, from 0.5 to 1, with its centre at 0.75. Sizes are in
    // the panel's local units, so its scale of 2 does not show in them.
    EXPECT_EQ(forward.Size(), Vector3(1.5f, 1, 0.2f));
    EXPECT_EQ(forward.GetTransform().LocalPosition(), Vector3(-0.25f, 0, 0));
    EXPECT_EQ(back.Size(), Vector3(0.5f, 1, 0.2f));
    EXPECT_EQ(back.GetTransform().LocalPosition(), Vector3(0.75f, 0, 0));
    // The gap is given in world units, so the panel's scale of 2 halves it: 0.1 / 2 = 0.05 beyond
    // the edge at 1.
    EXPECT_EQ(forwardMount.GetTransform().LocalPosition(), Vector3(-1.05f, 0, 0)) << "0.1 world units past the edge";
    EXPECT_EQ(backMount.GetTransform().LocalPosition(), Vector3(1.05f, 0, 0));
    EXPECT_FALSE(forwardSwitch->Enabled());
    EXPECT_FALSE(backSwitch->Enabled());

    StepSeconds(0.3);
    // A new panel while waiting starts the wait again.
    panelSwitch->SetPanel(panel.GetComponent<Engine::MeshFilter>());
    // 0.6 s have passed since the first panel was set, more than the wait of 0.5 s, but just 0.3 s
    // since the second. The next step brings that to 0.55 s and the regions switch on.
    StepSeconds(0.3);
    EXPECT_FALSE(forwardSwitch->Enabled());
    StepSeconds(0.25);
    EXPECT_TRUE(forwardSwitch->Enabled());
    EXPECT_TRUE(backSwitch->Enabled());

    panelSwitch->ClearPanel();
    EXPECT_FALSE(switchObject.ActiveSelf());
}

} // namespace GazeHelpersTests
