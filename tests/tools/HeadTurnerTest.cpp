/*
 * Checks the helper that moves a simulated head: turning at a limited speed, converting angles and
 * points to rotations, and tapping buttons for a frame. The turning tests call TurnToward once per
 * frame's worth of time and read the pose back from the headset, with no world step needed. Taps
 * do need steps, because button edges are seen per frame.
 */
#include "support/SceneFixture.h"

#include "HeadTurner.h"

#include "platform/math/Quaternion.h"
#include "platform/world/Headset.h"
#include "platform/world/Transform.h"

#include <gtest/gtest.h>

namespace
{

using Corvale::Tools::HeadTurner;
using Engine::Quaternion;
using Engine::Vector3;

class HeadTurnerTest : public Testing::SceneFixture
{
protected:
    Engine::Headset& headset = world.GetHeadset();
    HeadTurner turner;
};

TEST_F(HeadTurnerTest, TurnsAtTheHeadSpeedAndStopsOnTheGoal)
{
    const Quaternion goal = HeadTurner::FromYawPitch(90, 0);
    // 120 degrees per second over 0.25 s is 30 degrees a call. The third call arrives and is the
    // first to return true; the fourth must not overshoot.
    const float expected[] = {30, 60, 90, 90};
    for (float degrees : expected)
    {
        SCOPED_TRACE(degrees);
        const bool facing = turner.TurnToward(headset, goal, 0.25, 120);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), headset.HeadLocalRotation()), degrees, 0.01f);
        EXPECT_EQ(facing, degrees == 90);
    }
    EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), goal), 0.01f);
}

TEST_F(HeadTurnerTest, YawTurnsRightAndPitchLooksUp)
{
    EXPECT_LT(Vector3::Angle(HeadTurner::FromYawPitch(90, 0) * Vector3::Forward(), Vector3::Right()), 0.01f);
    EXPECT_LT(Vector3::Angle(HeadTurner::FromYawPitch(0, 90) * Vector3::Forward(), Vector3::Up()), 0.01f);
}

TEST_F(HeadTurnerTest, AimsThroughARecentreTheStoryMade)
{
    // Recentring makes this 40 degree pose the new zero. A turner that still counted from the old
    // zero would end 40 degrees off the goal.
    headset.SetHeadLocalRotation(HeadTurner::FromYawPitch(40, 0));
    headset.Recenter();
    const Quaternion goal = HeadTurner::FromYawPitch(-20, 10);
    // The turn starts from the recentred pose (yaw 0 now), so it is 20 degrees of yaw and 10 of pitch.
    EXPECT_TRUE(turner.TurnToward(headset, goal, 1, 1000));
    EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), goal), 0.01f);
}

TEST_F(HeadTurnerTest, FacingMakesAParentedViewLookAtThePoint)
{
    Engine::SceneObject& rig = Create("Rig");
    rig.GetTransform().SetPosition({1, 2, 3});
    // The parent is turned as well as moved, so a world rotation returned by Facing would miss the
    // point once set as the local one.
    rig.GetTransform().SetRotation(Quaternion::Euler(10, 30, 0));
    Engine::Transform& view = Create("View", &rig.GetTransform()).GetTransform();
    view.SetLocalPosition({0, 0.5f, 0});

    const Vector3 point{-4, 6, 9};
    view.SetLocalRotation(HeadTurner::Facing(view, point));
    EXPECT_LT(Vector3::Angle(view.Forward(), point - view.Position()), 0.01f);
    // No roll: the view's right axis stays level.
    EXPECT_NEAR(view.Right().y, 0, 1e-4f);

    // A point where the view is keeps the rotation it has.
    EXPECT_LT(Quaternion::Angle(HeadTurner::Facing(view, view.Position()), view.LocalRotation()), 0.01f);
}

TEST_F(HeadTurnerTest, ATapShowsForOneFrame)
{
    turner.Tap(headset, "Fire1");
    Step();
    EXPECT_TRUE(headset.GetButtonDown("Fire1"));
    // A tap stays down until it is released here; the step after that is the one that shows the
    // button going up.
    turner.ReleaseTaps(headset);
    Step();
    EXPECT_FALSE(headset.GetButton("Fire1"));
    EXPECT_TRUE(headset.GetButtonUp("Fire1"));
}

} // namespace
