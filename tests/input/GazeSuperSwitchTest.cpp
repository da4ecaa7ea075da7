#include "input/GazeSwitchTest.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/world/Routine.h"
#include "pooling/PoolSettings.h"

#include <gmock/gmock.h>

namespace SwitchTests
{
namespace
{

class GazeSuperSwitchTest : public SwitchFixture
{
protected:
    GazeSuperSwitchTest() : character(Stored<GazeSuperSwitch>("Character")) {}

    bool CollidersOn() const { return character.GetComponent<Engine::BoxCollider>()->Enabled(); }

    GazeSuperSwitch& character;
};

TEST_F(GazeSuperSwitchTest, EnteringSpawnsTheSubSwitchAtTheMountAndHandsTheGazeToIt)
{
    SwitchRecord record;
    record.Attach(character);
    Look(90);
    Frames(1);
    GazeSubSwitch* sub = character.SubSwitchInstance();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetTransform().Parent(), character.SubSwitchMount());
    EXPECT_EQ(sub->GetTransform().Position(), Engine::Vector3(4, 0, 0));
    EXPECT_EQ(sub->UI()->IconImage()->GetSprite(), character.Icon());
    EXPECT_NEAR(sub->UI()->IconImage()->GetTransform().LocalEulerAngles().z, 30, 1e-3);
    EXPECT_FALSE(CollidersOn()) << "the gaze now finds the sub-switch";
    EXPECT_TRUE(sub->SuperSwitchEntered());
    EXPECT_TRUE(sub->ShouldBeVisible());

    Frames(1);
    EXPECT_TRUE(sub->SelfEntered()) << "the gaze went on to the sub-switch";
    EXPECT_TRUE(character.IsEntered()) << "and stays in the super switch, its ancestor";
    Frames(8); // the sub-switch fills at 1 per second
    EXPECT_EQ(record.triggered, 1);
    ASSERT_FALSE(record.progress.empty());
    EXPECT_FLOAT_EQ(record.progress.front().value, 0.125f) << "its progress is raised again by the super switch";
    EXPECT_FALSE(character.Triggered()) << "the sub-switch is gone once the trigger completed";
    EXPECT_FALSE(character.Enabled());
    Frames(20);
    EXPECT_EQ(record.triggered, 1);
}

// A triggered super switch takes its sub-switch back to the pool stopped: nothing of it may keep
// running there, whether the pool hides its parked instances or leaves them active.
class GazeSuperSwitchPoolTest : public GazeSuperSwitchTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(GazeSuperSwitchPoolTest, TriggeringRaisesOnceAndParksAStoppedSubSwitch)
{
    Tarn::Pooling::PoolInitData data;
    data.hideOnPush = GetParam();
    pool->CreatePool(Tarn::Pooling::PoolSettings("SubSwitch", &pool->GetSceneObject(), subSwitchTemplate, &data, pool));
    SwitchRecord record;
    record.Attach(character);
    const int runningBefore = world.Routines().RunningCount();

    Look(90);
    Frames(11);
    ASSERT_EQ(record.triggered, 1);
    EXPECT_EQ(character.SubSwitchInstance(), nullptr);
    EXPECT_EQ(pool->CountSpawned(subSwitchTemplate), 0);
    ASSERT_EQ(pool->CountPooled(subSwitchTemplate), 1);
    GazeSubSwitch* parked = pool->GetPooled(subSwitchTemplate).front()->GetComponent<GazeSubSwitch>();
    EXPECT_FALSE(parked->GetGazeSwitch()->IsRunning());
    EXPECT_FALSE(parked->GetGazeSwitch()->Entered());
    EXPECT_FALSE(parked->ShouldBeVisible());

    Frames(40); // past the pulse delay
    EXPECT_EQ(world.Routines().RunningCount(), runningBefore) << "no routine of the sub-switch runs in the pool";
    EXPECT_EQ(parked->UI()->GetTransform().LocalScale(), Engine::Vector3(2, 2, 2));
    EXPECT_EQ(record.triggered, 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // Reset and looked at again, it spawns the same instance, which fills and triggers afresh.
    character.SwitchReset(true);
    EXPECT_TRUE(CollidersOn());
    Look(180);
    Frames(1);
    Look(90);
    Frames(11);
    EXPECT_EQ(record.triggered, 2);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(HideOnPush, GazeSuperSwitchPoolTest, ::testing::Bool());

TEST_F(GazeSuperSwitchTest, AReusedSubSwitchStartsFromItsTemplateScale)
{
    // As the story's enter-super-switch step does it: the super switch, then its sub-switch's gaze
    // switch, then a click on it; the head looks elsewhere.
    pointer->EnterPointer(&character);
    GazeSubSwitch* first = character.SubSwitchInstance();
    ASSERT_NE(first, nullptr);
    Engine::Transform& indicator = first->UI()->GetTransform();
    Frames(32); // the pulse starts 4 seconds after the sub-switch was enabled
    ASSERT_GT(indicator.LocalScale().x, 2.0f) << "caught mid-pulse";

    pointer->EnterPointer(first->GetGazeSwitch());
    pointer->ClickPointer(first->GetGazeSwitch());
    EXPECT_EQ(character.SubSwitchInstance(), nullptr);
    EXPECT_FALSE(character.Triggered());

    character.SwitchReset(true);
    pointer->EnterPointer(&character);
    ASSERT_EQ(character.SubSwitchInstance(), first) << "the pool hands out the same instance";
    EXPECT_EQ(indicator.LocalScale(), Engine::Vector3(2, 2, 2));
    Frames(40);
    EXPECT_LE(indicator.LocalScale().x, 2.0f * (1.1f + 0.1f)) << "the next pulse grows from the template's scale";
    pointer->ExitPointer();
}

TEST_F(GazeSuperSwitchTest, LookingAwayLeavesTheSubSwitchUntilAReset)
{
    Look(90);
    Frames(3);
    GazeSubSwitch* sub = character.SubSwitchInstance();
    ASSERT_NE(sub, nullptr);
    Look(180);
    Frames(4);
    EXPECT_EQ(character.SubSwitchInstance(), sub);
    EXPECT_FALSE(character.IsEntered());
    EXPECT_FALSE(CollidersOn()) << "leaving does not turn the colliders on";
    EXPECT_FLOAT_EQ(sub->GetGazeSwitch()->Amount(), 0) << "drained";
    EXPECT_FLOAT_EQ(sub->GetComponent<Engine::CanvasGroup>()->Alpha(), 1) << "there is no fade-out";

    character.SwitchReset(true);
    EXPECT_EQ(character.SubSwitchInstance(), nullptr);
    EXPECT_TRUE(CollidersOn());
    EXPECT_TRUE(character.Enabled());
}

TEST_F(GazeSuperSwitchTest, IconChangesReachTheSpawnedIndicator)
{
    pointer->EnterPointer(&character);
    GazeSubSwitch* sub = character.SubSwitchInstance();
    ASSERT_NE(sub, nullptr);
    Engine::Image* icon = sub->UI()->IconImage();
    character.SetIcon(nullptr);
    EXPECT_EQ(icon->GetSprite(), nullptr);
    EXPECT_FALSE(icon->GetSceneObject().ActiveSelf()) << "no picture: the icon is hidden";
    pointer->ExitPointer();
}

TEST_F(GazeSuperSwitchTest, WithoutASubSwitchEnteringOnlyTurnsTheCollidersOff)
{
    pool->SetMode(Tarn::Pooling::PoolingMode::AlwaysNull);
    Look(90);
    Frames(1);
    EXPECT_EQ(character.SubSwitchInstance(), nullptr);
    EXPECT_TRUE(character.IsEntered());
    EXPECT_FALSE(CollidersOn());
    Frames(2);
    EXPECT_FALSE(character.IsEntered()) << "with its colliders off the gaze finds nothing there";
    EXPECT_FALSE(CollidersOn());
    EXPECT_FALSE(character.Triggered());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GazeSuperSwitchTest, DestroyingASuperSwitchWithItsSubSwitchLogsNothing)
{
    Look(90);
    Frames(3);
    ASSERT_NE(character.SubSwitchInstance(), nullptr);
    Engine::Destroy(character.GetSceneObject());
    Frames(3);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(pool->CountSpawned(subSwitchTemplate), 0);
}

} // namespace
} // namespace SwitchTests
