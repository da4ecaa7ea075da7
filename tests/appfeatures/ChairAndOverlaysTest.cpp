/*
 * Runs scene features frame by frame and checks what they show or record: a chair that follows the
 * head and creaks, on-screen debug texts, a bounds watchdog and a control for particle systems.
 * The chair tests load a stored project for its sounds and pool and turn the head through Turn.
 * The overlay tests build their objects in code, often on an inactive object so that a component
 * is fully wired before it starts. Expected values follow from the number and length of the frames
 * stepped.
 */
#include "app/features/Chair.h"
#include "app/features/DebugOverlays.h"
#include "app/features/HaltParticleSystem.h"
#include "app/features/SceneHelpers.h"

#include "app/features/AppFeatureTypes.h"
#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "core/NotifyManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/ParticleSystem.h"
#include "platform/world/ObjectTemplate.h"
#include "pooling/PoolManager.h"

#include <filesystem>

using Engine::Quaternion;
using Engine::Vector3;
using Strings = std::vector<std::string>;

namespace ChairAndOverlaysTests
{

class ChairTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Corvale::RegisterAppFeatureTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "presentation-audio");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use `chair`
        // without checking it.
        ASSERT_NE(project, nullptr);
        // No root is created in this fixture; the one the tests reach through App(), and its pool,
        // come from this scene.
        ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene"), nullptr);
        auto* stored =
            dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Resources/Pools/Blip.template"));
        ASSERT_NE(stored, nullptr);
        auto* bank = dynamic_cast<Tarn::Corvale::Audio::AudioBank*>(
            project->Assets().LoadAtPath("Assets/Resources/Audio/Creaks.asset"));
        ASSERT_NE(bank, nullptr);
        chair = &Create("Chair").AddComponent<Tarn::Corvale::Chair>();
        chair->Wire(&seat.GetTransform(), bank, stored->GetComponent<Engine::AudioSource>());
        // The tests are sized to these values: jitter of 3 degrees stays below 5, a swing of 10
        // stays below 30, and a steady turn of 35 goes beyond it.
        chair->SetSqueakSteps(5, 30);
    }
    // Turns the head by `degrees` in steps of `step` degrees, one frame each.
    void Turn(float degrees, float step)
    {
        // Comparing absolute values lets the same loop turn either way. `step` must not be 0, or
        // the loop would not end. Turn(35, 1) takes 35 frames, Turn(3, 3) a single one.
        for (float turned = 0; std::abs(turned) < std::abs(degrees); turned += step)
        {
            // The heading carries over between calls, so a second Turn continues where the first
            // one stopped.
            heading += step;
            chair->OnHeadChange(Quaternion::Euler(0, heading, 0));
            Step();
        }
    }

    std::unique_ptr<Engine::Project> project;
    Engine::SceneObject& seat = Create("Seat");
    Tarn::Corvale::Chair* chair = nullptr;
    float heading = 0;
};

TEST_F(ChairTest, SmallBackAndForthMovementsNeverCreak)
{
    Turn(-10, -1);
    Turn(10, 1);
    // Jitter below the turning step cancels out however long it lasts.
    for (int i = 0; i < 50; ++i)
    {
        Turn(3, 3);
        Turn(-3, -3);
    }
    // The source is spawned with the first creak, so a null pointer means there has been none at
    // all.
    EXPECT_EQ(chair->SqueakSource(), nullptr);
}

TEST_F(ChairTest, ASteadyTurnCreaksAndARecycledSourceIsSpawnedAgain)
{
    Turn(35, 1);
    Engine::AudioSource* first = chair->SqueakSource();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    // As a child of the chair, the source moves along with it.
    EXPECT_EQ(first->GetTransform().Parent(), &chair->GetTransform());

    // The creak ends and the pool takes the source back; the next creak gets a source of its own.
    Step(120);
    ASSERT_TRUE(Tarn::Corvale::CorvaleApp::App()->Pool()->IsInstancePooled(&first->GetSceneObject()));
    Turn(35, 1);
    // Not compared with `first`, since a pool may hand out the same instance again. What counts is
    // that the source is active, playing and no longer pooled.
    Engine::AudioSource* second = chair->SqueakSource();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(second->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(Tarn::Corvale::CorvaleApp::App()->Pool()->IsInstancePooled(&second->GetSceneObject()));
}

TEST_F(ChairTest, TheChairFollowsTheHeadingAndStopsInsideTheDeadZone)
{
    chair->OnHeadChange(Quaternion::Euler(0, 40, 0));
    // The head changes once; the chair then has 240 frames to catch up by itself.
    Step(240);
    // DeltaAngle measures the short way round, so 359 and 1 would count as 2 degrees apart.
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(seat.GetTransform().EulerAngles().y, 40), 0, 1.0f);
    // Exactly zero: inside the dead zone the chair stops instead of creeping on ever more slowly.
    EXPECT_EQ(chair->Velocity(), 0.0f);
}

class OverlayTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Corvale::RegisterAppFeatureTypes();
        // The manager's state is static and would carry over from one test to the next.
        Tarn::Core::NotifyManager::ResetForTests();
    }
};

TEST_F(OverlayTest, FpsFollowsTheRealRateAndSkipsFramesOfNoLength)
{
    Engine::SceneObject& object = Create("FPS");
    Engine::Text& text = object.AddComponent<Engine::Text>();
    auto& fps = object.AddComponent<Tarn::Corvale::UI::FPS>();
    world.SetTimeScale(0.5f);
    // 300 frames of 1/30 s. Measured in scaled time, each frame would last 1/60 s and the estimate
    // would head for 60 instead of 30.
    Step(300, 1.0 / 30);
    EXPECT_NEAR(fps.Estimate(), 30, 0.01f) << "real time, whatever the time scale";
    EXPECT_EQ(text.GetText(), "30");
    // A frame of length 0 has no rate (1/0), so the estimate and the text have to stay as they
    // were.
    Step(3, 0);
    EXPECT_NEAR(fps.Estimate(), 30, 0.01f);
    EXPECT_EQ(text.GetText(), "30");
}

TEST_F(OverlayTest, TheCameraOverlayReadsTheTrueClipPlanes)
{
    Tarn::Corvale::CorvaleAppData data;
    data.SetDevice(Tarn::Corvale::CorvaleAppData::VRDevice::Cardboard);
    Engine::SceneObject& root = Create("App");
    root.SetActive(false);
    root.AddComponent<Tarn::Corvale::CorvaleApp>().SetData(&data);
    root.SetActive(true);

    auto& left = Create("Left").AddComponent<Engine::Camera>();
    left.SetNearClip(0.1f);
    left.SetFarClip(100);
    left.SetFieldOfView(90);
    left.SetAspect(1);
    Engine::SceneObject& object = Create("Camera Info");
    Engine::Text& text = object.AddComponent<Engine::Text>();
    object.SetActive(false);
    auto& overlay = object.AddComponent<Tarn::Corvale::UI::WriteCameraPropertiesUI>();
    overlay.SetText(&text);
    overlay.left = &left;
    object.SetActive(true);
    // One camera is not enough: with `right` still unset, the overlay reports none.
    Step();
    EXPECT_EQ(text.GetText(), "No Cameras Detected.");

    // Using the same camera for both eyes makes the two blocks carry the same numbers.
    overlay.right = &left;
    Step();
    // The planes come back through float arithmetic: 100 may read 100.0001.
    EXPECT_EQ(text.GetText().rfind("Left Eye:\nFOV 90 | Aspect 1 | Min 0.1 | Max 100", 0), 0u) << text.GetText();
    // The match ends at the digits 100, so a reading of 100.0001 passes here too.
    EXPECT_NE(text.GetText().find("\nRight Eye:\nFOV 90 | Aspect 1 | Min 0.1 | Max 100"), std::string::npos);
}

TEST_F(OverlayTest, TheNeckLineShowsTheHeadInTheNecksOwnSpace)
{
    Engine::SceneObject& neck = Create("Neck");
    neck.GetTransform().SetPosition({0, 1.5f, 0});
    neck.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    Engine::SceneObject& head = Create("Head");
    // The head is 1 away along the world's X axis. The neck is turned by 90 degrees and faces that
    // way, so in its own space the same offset lies on Z. The distance is 1 in both.
    head.GetTransform().SetPosition({1, 1.5f, 0});
    Engine::SceneObject& object = Create("Delta");
    Engine::Text& text = object.AddComponent<Engine::Text>();
    object.SetActive(false);
    auto& overlay = object.AddComponent<Tarn::Corvale::UI::WriteTransformDeltaUI>();
    overlay.SetTransforms(&head.GetTransform(), &neck.GetTransform(), "Neck");
    object.SetActive(true);
    Step();
    EXPECT_EQ(text.GetText(),
              "Neck :\nW X 1.000 | Y 0.000 | Z 0.000 | d 1.000\nL X 0.000 | Y 0.000 | Z 1.000 | d 1.000");
}

TEST_F(OverlayTest, TheBoundsWatchdogGrowsItsBoxAndWarnsOnlyWhenAsked)
{
    Engine::SceneObject& walker = Create("Walker");
    auto& watchdog = walker.AddComponent<Tarn::Corvale::TransformBoundsWarning>();
    watchdog.SetBounds({{0, 0, 0}, {1, 1, 1}}, false);
    Step();
    walker.GetTransform().SetPosition({3, 0, 0});
    Step();
    // The calculated box grows to take in x = 3 even with warnings switched off.
    EXPECT_EQ(watchdog.CalculatedBounds().max().x, 3.0f);
    EXPECT_TRUE(log.Warnings().empty());

    watchdog.SetBounds({{0, 0, 0}, {1, 1, 1}}, true);
    Step();
    // One frame gives two warnings, since the position is checked in Update and again in
    // LateUpdate. The distance is 3 - 1 = 2, and the 3 at the end fits the third Step of this
    // test.
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings(), (Strings{"Walker out of bounds @ (3, 0, 0) - 2 from bounds : Update 3",
                                       "Walker out of bounds @ (3, 0, 0) - 2 from bounds : LateUpdate 3"}));
}

TEST_F(OverlayTest, TheParticleControlActsOnEverySystemBelowItAndRecordsTheirStates)
{
    Engine::SceneObject& effect = Create("Effect");
    effect.AddComponent<Engine::ParticleSystem>();
    Engine::SceneObject& sparks = Create("Sparks", &effect.GetTransform());
    sparks.AddComponent<Engine::ParticleSystem>();
    // Smoke sits two levels below the control, so direct children alone would not be enough to
    // find it.
    Engine::SceneObject& smoke = Create("Smoke", &sparks.GetTransform());
    smoke.SetActive(false);
    smoke.AddComponent<Engine::ParticleSystem>();
    auto& control = effect.AddComponent<Tarn::Corvale::HaltParticleSystem>();
    const auto command = [&control](const char* name)
    {
        // Commands are looked up by name because some, such as "Resim 1", cannot be C++
        // identifiers. The ASSERT leaves just this lambda, not the whole test.
        const Engine::MethodInfo* method = control.GetType().FindMethod(name);
        ASSERT_NE(method, nullptr) << name;
        method->Invoke(control, {});
    };
    using Flags = std::vector<bool>;
    using Times = std::vector<float>;

    Step(4, 0.25);
    // The inactive system is collected too; it never became live, so it has not played.
    EXPECT_EQ(control.Playing(), (Flags{true, true, false}));
    EXPECT_EQ(control.Stopped(), (Flags{false, false, true}));
    EXPECT_EQ(control.Times(), (Times{1, 1, 0})) << "recorded in the fourth frame, at 1 s";

    command("Pause");
    // The lists are recorded while a frame runs, so a command is followed by a Step before they
    // are read.
    Step();
    // Smoke was not playing, so Pause leaves it stopped.
    EXPECT_EQ(control.Paused(), (Flags{true, true, false}));
    // Unlike Pause, this reaches the inactive system as well: all three are set to 1 s and held
    // there.
    command("Resim 1");
    Step();
    EXPECT_EQ(control.Paused(), (Flags{true, true, true}));
    EXPECT_EQ(control.Times(), (Times{1, 1, 1}));
    command("Resim 0");
    command("Play");
    // Starting from 0, two frames of 0.25 s bring every system to 0.5 s.
    Step(2, 0.25);
    EXPECT_EQ(control.Playing(), (Flags{true, true, true}));
    EXPECT_EQ(control.Times(), (Times{0.5f, 0.5f, 0.5f})) << "a system that is not live follows the world clock too";
    command("Stop");
    Step();
    EXPECT_EQ(control.Stopped(), (Flags{true, true, true}));
    // Stop also takes the times back to 0.
    EXPECT_EQ(control.Times(), (Times{0, 0, 0}));
}

TEST_F(OverlayTest, TheLightmapOverlayCyclesItsRendererEveryThreeSeconds)
{
    Engine::LightmapSettings::SetCount(3);
    Engine::SceneObject& rock = Create("Rock");
    auto& renderer = rock.AddComponent<Engine::MeshRenderer>();
    renderer.SetLightmapIndex(1);
    Engine::SceneObject& object = Create("Lightmaps");
    Engine::Text& text = object.AddComponent<Engine::Text>();
    auto& overlay = object.AddComponent<Tarn::Corvale::UI::LightmapDebug>();
    overlay.Reset();
    overlay.ren = &renderer;
    Step();
    EXPECT_EQ(text.GetText(), "3 1\nRock 1");
    // The extra 0.05 s carries the clock just past the first change, so the next 3 s contain
    // exactly one more. With three light maps the index goes from 1 to 2 and then wraps to 0.
    StepSeconds(3.05);
    EXPECT_EQ(renderer.LightmapIndex(), 2);
    StepSeconds(3);
    EXPECT_EQ(renderer.LightmapIndex(), 0) << "round to the first light map";

    // With a count of 0 there is no index to wrap to, so Increment has to leave the renderer
    // alone.
    Engine::LightmapSettings::SetCount(0);
    overlay.Increment();
    EXPECT_EQ(renderer.LightmapIndex(), 0) << "nothing to cycle through";
}

} // namespace ChairAndOverlaysTests
