#include "input/GazeSwitchTest.h"

#include "input/CorvaleInputModule.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>

namespace SwitchTests
{
namespace
{

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

class GazeSwitchTest : public SwitchFixture
{
protected:
    /// The frames of the recorded progress values, counted from `start`.
    static std::vector<long long> FramesSince(const SwitchRecord& record, long long start)
    {
        std::vector<long long> frames;
        for (const auto& entry : record.progress)
            frames.push_back(entry.frame - start);
        return frames;
    }
};

TEST_F(GazeSwitchTest, AStoredSceneLoadsTheSwitchesAndTheirTemplates)
{
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    auto& door = Stored<GazeSwitch>("Door");
    EXPECT_FLOAT_EQ(door.InitialFillDelay(), 0.5f);
    EXPECT_FLOAT_EQ(door.FillDelay(), 0.25f);
    EXPECT_FLOAT_EQ(door.FillRate(), 2);
    EXPECT_FLOAT_EQ(door.DrainRate(), 4);
    EXPECT_FLOAT_EQ(door.DrainDelay(), 0.1f);
    EXPECT_EQ(door.BehaviorOnTrigger(), GazeSwitch::TriggeredBehavior::Reset);
    EXPECT_FALSE(door.DeactivateOnTrigger());
    EXPECT_FLOAT_EQ(door.ResetDelay(), 1.5f);
    EXPECT_EQ(door.UITemplate(), ringTemplate);
    ASSERT_NE(door.UIMount(), nullptr);
    EXPECT_EQ(door.UIMount()->GetSceneObject().Name(), "Gaze Mount");
    EXPECT_TRUE(door.IgnoreClick());
    EXPECT_EQ(door.SwitchTriggered().PersistedListeners().size(), 1u);

    auto& character = Stored<GazeSuperSwitch>("Character");
    EXPECT_EQ(character.SubSwitchTemplate(), subSwitchTemplate);
    EXPECT_EQ(character.SubSwitchMount()->GetSceneObject().Name(), "Gaze Sub Mount");
    ASSERT_NE(character.Icon(), nullptr);
    EXPECT_EQ(character.Icon()->Name(), "Eye");
    EXPECT_FLOAT_EQ(character.IconAngle(), 30);

    // The sub-switch template stores its distance under the older name.
    auto* sub = subSwitchTemplate->GetComponent<GazeSubSwitch>();
    ASSERT_NE(sub, nullptr);
    EXPECT_FLOAT_EQ(sub->OptimalScaleDistance(), 2);
    EXPECT_EQ(sub->OptimalScale(), Engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sub->FadeDuration(), 0.5f);
    EXPECT_FLOAT_EQ(sub->TimeoutDuration(), 3);
    EXPECT_FALSE(sub->AlwaysVisible());

    // Story steps reach both kinds through the contract.
    EXPECT_EQ(door.GetSceneObject().GetComponent<IContinuousSwitch>(), static_cast<IContinuousSwitch*>(&door));
    EXPECT_EQ(character.GetSceneObject().GetComponent<IContinuousSwitch>(),
              static_cast<IContinuousSwitch*>(&character));
}

TEST_F(GazeSwitchTest, AuthoringResetsFindTheirMountsAndWidgets)
{
    auto& door = Stored<GazeSwitch>("Door");
    door.SetUIMount(nullptr);
    door.Reset();
    EXPECT_EQ(door.UIMount()->GetSceneObject().Name(), "Gaze Mount");
    GazeSwitch& lever = AddSwitch(1, 1);
    EXPECT_EQ(lever.UIMount(), &lever.GetTransform()) << "no Gaze Mount child: the own transform";

    auto& character = Stored<GazeSuperSwitch>("Character");
    character.Reset();
    EXPECT_EQ(character.SubSwitchMount()->GetSceneObject().Name(), "Gaze Sub Mount");
    Create("Gaze Mount", &character.GetTransform());
    character.Reset();
    EXPECT_EQ(character.SubSwitchMount()->GetSceneObject().Name(), "Gaze Mount") << "Gaze Mount comes first";

    Engine::SceneObject* ring = pool->Spawn(ringTemplate, {}, Engine::Quaternion::Identity());
    auto* ui = ring->GetComponent<GazeSwitchUI>();
    ui->SetRing(nullptr);
    ui->SetIconImage(nullptr);
    ui->Reset();
    ASSERT_NE(ui->Ring(), nullptr);
    EXPECT_EQ(ui->Ring()->GetSceneObject().Name(), "Ring");
    EXPECT_EQ(ui->IconImage()->GetSceneObject().Name(), "Icon");
    Engine::DestroyImmediate(ui->GetTransform().Find("Ring")->GetSceneObject());
    ui->Reset();
    EXPECT_EQ(ui->Ring(), nullptr) << "no Ring child: no ring";
}

TEST_F(GazeSwitchTest, FillsFrameByFrameAndTriggersOnceWhenFull)
{
    struct Case
    {
        float fillRate;
        std::vector<float> values;
    };
    const Case cases[] = {
        {1, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1}}, // lands on 1: nothing more to report
        {3, {0.375f, 0.75f, 1.125f, 1}},                              // overshoots, then exactly 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fillRate);
        GazeSwitch& lever = AddSwitch(c.fillRate, 1);
        SwitchRecord record;
        record.Attach(lever);
        const long long start = Engine::Time::FrameCount();
        LookLeft();
        Frames(20);

        EXPECT_THAT(record.Values(), Pointwise(FloatEq(), c.values));
        std::vector<long long> consecutive;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            consecutive.push_back(static_cast<long long>(i) + 1);
        EXPECT_EQ(FramesSince(record, start), consecutive) << "one value per frame from the frame of the enter";
        EXPECT_EQ(record.triggered, 1);
        EXPECT_THAT(record.triggeredFlagDuringHook, ElementsAre(false)) << "raised before Triggered is set";
        EXPECT_TRUE(lever.Triggered());
        EXPECT_FLOAT_EQ(lever.Amount(), 1);
        EXPECT_FALSE(lever.IsRunning());

        Look(180);
        Engine::DestroyImmediate(lever.GetSceneObject());
        Frames(1);
    }
}

TEST_F(GazeSwitchTest, TheIndicatorSitsAtTheMountFacingTheCameraWhileThereIsProgress)
{
    GazeSwitch& lever = AddSwitch(2, 2);
    LookLeft();
    Frames(1);
    GazeSwitchUI* ui = lever.UIInstance();
    ASSERT_NE(ui, nullptr) << "spawned on the first fill step";
    EXPECT_EQ(ui->GetTransform().Parent(), &lever.GetTransform());
    EXPECT_EQ(ui->GetTransform().Position(), Engine::Vector3(-4, 0, 0));
    const Engine::Vector3 forward = ui->GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1, 1e-5) << "it looks away from the camera, along the camera-to-indicator line";
    EXPECT_FLOAT_EQ(ui->Ring()->FillAmount(), 0.25f);
    EXPECT_EQ(SpawnedRings(), 1);

    Frames(4); // 0.5, 0.75, 1.0, then the trigger releases it
    EXPECT_EQ(lever.UIInstance(), nullptr);
    EXPECT_EQ(SpawnedRings(), 1) << "it goes back 0.01 seconds after the release";
    Frames(1);
    EXPECT_EQ(SpawnedRings(), 0);
}

TEST_F(GazeSwitchTest, LeavingAFullSwitchUntriggersOnTheFirstDrainStepAndDrainsToZero)
{
    GazeSwitch& lever = AddSwitch(4, 2);
    int untriggered = 0;
    int drained = 0;
    bool triggeredAtUntrigger = true;
    lever.SwitchUnTriggered().AddListener(
        [&]
        {
            ++untriggered;
            triggeredAtUntrigger = lever.Triggered();
        });
    lever.SwitchDrained().AddListener([&] { ++drained; });
    LookLeft();
    Frames(4);
    ASSERT_TRUE(lever.Triggered());

    SwitchRecord record;
    record.Attach(lever);
    Look(180);
    Frames(1);
    EXPECT_EQ(untriggered, 1);
    EXPECT_FALSE(triggeredAtUntrigger);
    EXPECT_FALSE(lever.Triggered());
    EXPECT_EQ(SpawnedRings(), 1) << "draining shows an indicator again";

    Frames(3);
    EXPECT_EQ(drained, 0);
    Frames(1);
    EXPECT_THAT(record.Values(), ElementsAre(0.75f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(untriggered, 1);
    EXPECT_EQ(drained, 1);
    EXPECT_FALSE(lever.IsRunning());
    EXPECT_EQ(lever.UIInstance(), nullptr);
    Frames(1);
    EXPECT_EQ(SpawnedRings(), 0);
}

// The stored door: one-time delay 0.5 s, fill delay 0.25 s, rate 2, Reset with a 1.5 s reset delay.
TEST_F(GazeSwitchTest, ResetBehaviourWaitsItsDelaysThenFillsAndTriggersAgain)
{
    auto& door = Stored<GazeSwitch>("Door");
    SwitchRecord record;
    record.Attach(door);
    const long long start = Engine::Time::FrameCount();
    Look(0);
    Frames(30);

    // Frames 1-4 count the one-time delay down, frame 5 starts the fill delay, which ends at frame 7.
    // After the trigger in frame 11 the reset delay counts down from there (frames 11-22), frame 23
    // starts the fill delay again.
    EXPECT_THAT(record.Values(), ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f));
    EXPECT_THAT(FramesSince(record, start), ElementsAre(7, 8, 9, 10, 11, 25, 26, 27, 28, 29));
    EXPECT_EQ(record.triggered, 2);
    EXPECT_FALSE(door.Triggered()) << "Reset empties it at once";
    EXPECT_EQ(world.GetHeadset().RecenterCount(), 2) << "the authored listener ran on each trigger";
}

TEST_F(GazeSwitchTest, AClickTriggersAtOnceOnlyWhileEnteredAndNotIgnored)
{
    struct Case
    {
        bool entered;
        bool ignoreClick;
        int triggers;
    };
    const Case cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "entered " << c.entered << ", ignoreClick " << c.ignoreClick);
        GazeSwitch& lever = AddSwitch(1, 1, false);
        lever.SetIgnoreClick(c.ignoreClick);
        SwitchRecord record;
        record.Attach(lever);
        if (c.entered)
            pointer->EnterPointer(&lever);
        Frames(2);
        pointer->ClickPointer(&lever);
        EXPECT_EQ(record.triggered, c.triggers);
        if (c.triggers > 0)
        {
            EXPECT_FLOAT_EQ(record.Values().back(), 1) << "from a partial amount straight to 1";
            EXPECT_FLOAT_EQ(lever.Amount(), 1);
        }
        pointer->ExitPointer();
        Engine::DestroyImmediate(lever.GetSceneObject());
    }
}

TEST_F(GazeSwitchTest, DeactivateOnTriggerLeavesTheSwitchDisabledWithItsCollidersOffAndNoDrain)
{
    GazeSwitch& lever = AddSwitch(8, 1);
    lever.SetDeactivateOnTrigger(true);
    auto* collider = lever.GetComponent<Engine::BoxCollider>();
    LookLeft();
    Frames(2);
    EXPECT_TRUE(lever.Triggered());
    EXPECT_FALSE(lever.Enabled());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(lever.Entered()) << "disabled under the gaze, it left the gaze";
    Look(180);
    Frames(4);
    EXPECT_FALSE(lever.IsRunning());
    EXPECT_FLOAT_EQ(lever.Amount(), 1);
}

TEST_F(GazeSwitchTest, LeavingDuringTheOneTimeDelayDrainsOnlyWhatWasFilled)
{
    struct Case
    {
        float initialFillDelay;
        bool drains;
    };
    for (const Case c : {Case{1, false}, Case{0, true}})
    {
        SCOPED_TRACE(c.initialFillDelay);
        GazeSwitch& lever = AddSwitch(1, 1, false);
        lever.SetInitialFillDelay(c.initialFillDelay);
        lever.SetEnabled(false);
        lever.SetEnabled(true); // arms the one-time delay
        SwitchRecord record;
        record.Attach(lever);
        LookLeft();
        Frames(2);
        Look(180);
        Frames(1);
        EXPECT_EQ(lever.IsRunning(), c.drains);
        EXPECT_EQ(record.progress.empty(), !c.drains);
        Engine::DestroyImmediate(lever.GetSceneObject());
    }
}

TEST_F(GazeSwitchTest, DisabledWhileGazedItGetsAFreshEnterWhenEnabledAgainUnderTheGaze)
{
    GazeSwitch& lever = AddSwitch(1, 1);
    SwitchRecord record;
    record.Attach(lever);
    LookLeft();
    Frames(3);
    ASSERT_TRUE(lever.Entered());

    lever.SetEnabled(false);
    EXPECT_FALSE(lever.Entered());
    EXPECT_EQ(lever.UIInstance(), nullptr);
    EXPECT_FALSE(lever.GetComponent<Engine::BoxCollider>()->Enabled());
    Frames(2);
    EXPECT_EQ(SpawnedRings(), 0);
    EXPECT_FALSE(lever.Entered()) << "no enter while disabled";
    record.progress.clear();

    lever.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(lever.Entered());
    EXPECT_TRUE(lever.IsRunning());
    EXPECT_THAT(record.Values(), ElementsAre(0.5f)) << "it goes on from where it was";
}

TEST_F(GazeSwitchTest, GazeResetEmptiesTheSwitchAndLeavesItsRoutineRunning)
{
    GazeSwitch& lever = AddSwitch(1, 1);
    int resets = 0;
    lever.SwitchResetEvent().AddListener([&] { ++resets; });
    SwitchRecord record;
    record.Attach(lever);
    LookLeft();
    Frames(3);
    GazeSwitchUI* ui = lever.UIInstance();
    ASSERT_NE(ui, nullptr);

    lever.SwitchReset(true);
    EXPECT_FLOAT_EQ(lever.Amount(), 0);
    EXPECT_FLOAT_EQ(ui->Ring()->FillAmount(), 0);
    EXPECT_EQ(resets, 1);
    Frames(1);
    EXPECT_THAT(record.Values(), ElementsAre(0.125f, 0.25f, 0.375f, 0.0f, 0.125f)) << "the fill went on";

    lever.SwitchReset(false);
    EXPECT_FALSE(lever.Enabled());
    EXPECT_EQ(resets, 2);
}

TEST_F(GazeSwitchTest, ASwitchTriggeredListenerThatDisablesTheSwitchKeepsItDisabled)
{
    GazeSwitch& lever = AddSwitch(8, 1);
    lever.SwitchTriggered().AddListener([&] { lever.SwitchReset(false); });
    LookLeft();
    Frames(3);
    EXPECT_FALSE(lever.Enabled());
    EXPECT_FALSE(lever.IsRunning());
    EXPECT_FALSE(lever.GetComponent<Engine::BoxCollider>()->Enabled());
}

TEST_F(GazeSwitchTest, SetUIInstanceWarnsAboutASpawnedIndicatorAndSendsItBack)
{
    GazeSwitch& lever = AddSwitch(1, 1);
    LookLeft();
    Frames(1);
    ASSERT_EQ(SpawnedRings(), 1);

    Engine::SceneObject& ownObject = Create("Own ring");
    auto& ownRing = ownObject.AddComponent<Engine::Image>();
    auto& own = ownObject.AddComponent<GazeSwitchUI>();
    own.SetRing(&ownRing);
    lever.SetUIInstance(&own);
    EXPECT_THAT(log.Warnings(),
                ElementsAre("[Tarn.Corvale.Input.GazeSwitch]: Attempting to set uiInstance manually but was already "
                            "instanced by the GazeSwitch."));
    Frames(1);
    EXPECT_EQ(SpawnedRings(), 0) << "the spawned indicator went back to its pool";
    EXPECT_EQ(lever.UIInstance(), &own);
    EXPECT_FLOAT_EQ(own.Ring()->FillAmount(), 0.25f);

    Look(180);
    Frames(4);
    EXPECT_EQ(lever.UIInstance(), &own) << "an indicator the switch does not own stays in use after the drain";
    EXPECT_EQ(SpawnedRings(), 0);
}

TEST_F(GazeSwitchTest, WithoutAnIndicatorFromThePoolTheSwitchStillTriggers)
{
    pool->SetMode(Tarn::Pooling::PoolingMode::AlwaysNull);
    GazeSwitch& lever = AddSwitch(4, 1);
    SwitchRecord record;
    record.Attach(lever);
    LookLeft();
    Frames(6);
    EXPECT_EQ(record.triggered, 1);
    EXPECT_EQ(lever.UIInstance(), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
} // namespace SwitchTests
