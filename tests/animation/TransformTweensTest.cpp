/*
 * Checks the poses that the position, rotation, scale, anchor, sine and orbit tweens write to
 * transforms. Most tests set a linear curve, so that the weight equals the progress, then call
 * SetProgress and compare the result with values worked out by hand. Tweens with authored ends can
 * be posed at once, while those that start from their current pose need a Step first to capture
 * it. Tests of the second kind also cover what happens when that order is not kept.
 */
#include "TweenFixture.h"

#include "animation/OrbitPointTween.h"
#include "animation/PositionSineTween.h"
#include "animation/PositionTween.h"
#include "animation/RotationTween.h"
#include "animation/ScaleTween.h"
#include "animation/TransformTween.h"
#include "animation/UniformScaleTween.h"

#include "platform/core/Exceptions.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace TweenTests
{
namespace
{

using namespace Tarn::Corvale::Animation;
using Engine::Quaternion;
using Engine::Space;
using Engine::Vector3;

class TransformTweensTest : public TweenFixture
{
protected:
    // A parent moved, turned 90 degrees about y and scaled by 2, so local and world values differ.
    Engine::Transform& Parent()
    {
        // Each call makes a new object. A child at local (0, 2, 1) is scaled to (0, 4, 2), turned
        // to (2, 4, 0) and moved to (7, 4, 0) in the world, so a value written in the wrong space
        // is plain to see.
        Engine::Transform& parent = Create("Parent").GetTransform();
        parent.SetLocalPosition({5.0f, 0.0f, 0.0f});
        parent.SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        parent.SetLocalScale({2.0f, 2.0f, 2.0f});
        return parent;
    }
};

TEST_F(TransformTweensTest, PositionTweenPosesInItsSpace)
{
    for (Space space : {Space::Self, Space::World})
    {
        SCOPED_TRACE(space == Space::Self ? "Self" : "World");
        auto& tween = AddTween<PositionTween>("Door", &Parent());
        tween.SetCurve(Linear());
        tween.SetSpace(space);
        tween.SetInitialPosition({0.0f, 0.0f, 0.0f});
        tween.SetEndPosition({0.0f, 4.0f, 2.0f});
        tween.SetProgress(0.5f);
        const Engine::Transform& transform = tween.GetTransform();
        // Half way to (0, 4, 2) is (0, 2, 1), read back in the same space the tween was told to
        // write.
        ExpectNear(space == Space::Self ? transform.LocalPosition() : transform.Position(), {0.0f, 2.0f, 1.0f});
    }
}

TEST_F(TransformTweensTest, PositionTweenAuthoringCommandsJumpToAndStoreTheEnds)
{
    auto& tween = AddTween<PositionTween>("Door", &Parent());
    tween.SetSpace(Space::World);
    tween.SetInitialPosition({1.0f, 2.0f, 3.0f});
    tween.SetEndPosition({-1.0f, 0.0f, 0.0f});
    // The jumps need neither a curve nor a progress: none has been set here.
    tween.JumpToInitial();
    ExpectNear(tween.GetTransform().Position(), {1.0f, 2.0f, 3.0f});
    tween.JumpToEnd();
    ExpectNear(tween.GetTransform().Position(), {-1.0f, 0.0f, 0.0f});

    // SetInitial and SetEnd read the pose in the current space, so the space is switched before
    // they run. In world terms the first stored point would be (5, 2, 0) instead of (0, 1, 0).
    tween.SetSpace(Space::Self);
    tween.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    tween.SetInitial();
    tween.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    tween.SetEnd();
    EXPECT_EQ(tween.InitialPosition(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(tween.EndPosition(), Vector3(0.0f, 3.0f, 0.0f));
}

TEST_F(TransformTweensTest, RotationTweenInterpolatesEulerAnglesSoAFullTurnComesBack)
{
    auto& tween = AddTween<RotationTween>("Wheel");
    tween.SetCurve(Linear());
    tween.SetSpace(Space::Self);
    // The start angles stay at their default of zero, so a quarter of the way is 90 degrees and
    // half way is 180. Interpolating between the two end rotations as quaternions would give no
    // turn at all, since 0 and 360 degrees are the same rotation.
    tween.SetEndAngles({0.0f, 360.0f, 0.0f});
    const Engine::Transform& transform = tween.GetTransform();

    tween.SetProgress(0.25f);
    ExpectSameRotation(transform.LocalRotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    tween.SetProgress(0.5f);
    ExpectSameRotation(transform.LocalRotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    tween.SetProgress(1.0f);
    ExpectSameRotation(transform.LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(tween.ModTransform(), &transform) << "an unset target is the tween's own transform, stored";
}

// The tween sits on one object and turns another. The handle hangs under a parent turned by 90
// degrees about y, so its world rotation matches the end angles only if that turn is allowed for.
TEST_F(TransformTweensTest, RotationTweenTurnsItsModTransformInWorldSpace)
{
    auto& tween = AddTween<RotationTween>("Crank");
    Engine::Transform& parent = Parent();
    Engine::Transform& handle = Create("Handle", &parent).GetTransform();
    tween.SetModTransform(&handle);
    tween.SetCurve(Linear());
    tween.SetSpace(Space::World);
    tween.SetInitialAngles({0.0f, 0.0f, 0.0f});
    tween.SetEndAngles({90.0f, 0.0f, 0.0f});
    tween.SetProgress(1.0f);
    ExpectSameRotation(handle.Rotation(), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // With a separate target set, the tween's own transform must not turn.
    ExpectSameRotation(tween.GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(TransformTweensTest, ScaleTweensSetTheLocalScale)
{
    auto& scale = AddTween<ScaleTween>("Box", &Parent());
    scale.SetCurve(Linear());
    scale.SetInitialScale({1.0f, 1.0f, 1.0f});
    scale.SetEndScale({3.0f, 1.0f, 5.0f});
    scale.SetProgress(0.5f);
    // The values are local: x goes half way from 1 to 3, y stays at 1 and z goes half way from 1
    // to 5, whatever the parent's scale of 2 adds in the world.
    ExpectNear(scale.GetTransform().LocalScale(), {2.0f, 1.0f, 3.0f});

    // The uniform tween scales from the scale captured on its first frame.
    auto& uniform = AddTween<UniformScaleTween>("Ball");
    uniform.SetCurve(Linear());
    uniform.targetScale = 4.0f;
    uniform.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // Captures the scale of 2 set just above. Without this frame the tween would scale up from
    // zero.
    Step();
    {
        SCOPED_TRACE("progress 0 keeps the start scale");
        ExpectNear(uniform.GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f});
    }
    // Half way from the captured 2 to the target 4 is 3.
    uniform.SetProgress(0.5f);
    ExpectNear(uniform.GetTransform().LocalScale(), {3.0f, 3.0f, 3.0f});
}

// Tweens that capture their start on the first frame pose from zero when set before it.
TEST_F(TransformTweensTest, CapturingTweensSetBeforeTheirFirstFramePoseFromZero)
{
    auto& uniform = AddTween<UniformScaleTween>("Ball");
    uniform.SetCurve(Linear());
    uniform.targetScale = 4.0f;
    // No start has been captured yet, so this goes half way from 0 to 4.
    uniform.SetProgress(0.5f);
    ExpectNear(uniform.GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f});

    Engine::Transform& anchor = Create("Anchor").GetTransform();
    anchor.SetPosition({0.0f, 0.0f, 8.0f});
    auto& move = AddTween<TransformTween>("Card");
    move.SetAnchorTransform(&anchor);
    move.SetCurve(Linear());
    move.GetTransform().SetLocalPosition({4.0f, 4.0f, 4.0f});
    // The position (4, 4, 4) plays no part, as it has not been captured: the result is half way
    // from zero to the anchor at (0, 0, 8). The card has no parent, so local and world positions
    // agree.
    move.SetProgress(0.5f);
    ExpectNear(move.GetTransform().LocalPosition(), {0.0f, 0.0f, 4.0f});
}

TEST_F(TransformTweensTest, TransformTweenMovesIntoTheAnchorsWorldPose)
{
    Engine::Transform& parent = Parent();
    Engine::Transform& anchor = Create("Anchor").GetTransform();
    anchor.SetPosition({1.0f, 2.0f, 3.0f});
    anchor.SetRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));

    auto& tween = AddTween<TransformTween>("Card", &parent);
    tween.SetAnchorTransform(&anchor);
    tween.SetCurve(Linear());
    // The card lies at its parent's origin, so this is (5, 0, 0).
    const Vector3 startWorld = tween.GetTransform().Position();
    // Captures the start pose. At progress 0 the card must stay where it is.
    Step();
    ExpectNear(tween.GetTransform().Position(), startWorld);

    // The anchor has no parent while the card has one that is turned and scaled, so a match in
    // world position and rotation shows that the anchor's pose is converted correctly.
    tween.SetProgress(1.0f);
    ExpectNear(tween.GetTransform().Position(), anchor.Position());
    ExpectSameRotation(tween.GetTransform().Rotation(), anchor.Rotation());

    anchor.SetPosition({-3.0f, 0.0f, 0.0f});
    // The anchor is read again at each call, while the start stays as captured: half way between
    // (5, 0, 0) and (-3, 0, 0) is (1, 0, 0).
    tween.SetProgress(0.5f);
    ExpectNear(tween.GetTransform().Position(), (startWorld + anchor.Position()) * 0.5f);
}

// Moved to the scene root after its first frame: the rotation goes on in world terms instead of
// reading the missing parent.
TEST_F(TransformTweensTest, TransformTweenMovedToTheRootKeepsWorking)
{
    Engine::Transform& anchor = Create("Anchor").GetTransform();
    anchor.SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    auto& tween = AddTween<TransformTween>("Card", &Parent());
    tween.SetAnchorTransform(&anchor);
    tween.SetCurve(Linear());
    // The start pose has to be captured while the parent is still there, so this comes before the
    // card is detached.
    Step();
    tween.GetTransform().SetParent(nullptr);
    tween.SetProgress(1.0f);
    ExpectSameRotation(tween.GetTransform().Rotation(), anchor.Rotation());
}

// Checks the offset in both spaces. The object has no parent, so the straight path from the origin
// to (0, 10, 0) is the same in each, and the offset follows the object's own right, which is why
// an offset of 2 shows as z = -2.
TEST_F(TransformTweensTest, PositionSineTweenAddsASineOffsetAlongItsWorldAxis)
{
    struct Case
    {
        float progress;
        float offset;
    };
    for (Space space : {Space::World, Space::Self})
    {
        SCOPED_TRACE(space == Space::Self ? "Self" : "World");
        auto& tween = AddTween<PositionSineTween>("Buoy");
        tween.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); // its right is world -z
        tween.SetCurve(Linear());
        tween.SetSpace(space);
        tween.SetEndPosition({0.0f, 10.0f, 0.0f});
        tween.SetSineAxis(OrbitPointTween::OrbitAxis::X);
        tween.SetSineIntensity(2.0f);
        tween.SetSinePeriod(1.0f);
        // The offsets follow 2 * sin(pi * progress) for a period of 1: 0 at the start, 2 half way,
        // 0 at the end and -2 at 1.5.
        for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 2.0f}, Case{1.0f, 0.0f}, Case{1.5f, -2.0f}})
        {
            SCOPED_TRACE(c.progress);
            tween.SetProgress(c.progress);
            // Past 1 the path is clamped but the sine is not: at 1.5 the height stays at 10 while
            // the offset swings to -2.
            const float height = 10.0f * Engine::Mathf::Clamp01(c.progress);
            ExpectNear(tween.GetTransform().Position(), {0.0f, height, -c.offset});
        }
    }
}

TEST_F(TransformTweensTest, PositionSineTweenWithAZeroPeriodAddsNoOffset)
{
    auto& tween = AddTween<PositionSineTween>("Buoy");
    tween.SetCurve(Linear());
    tween.SetEndPosition({0.0f, 10.0f, 0.0f});
    tween.SetSineIntensity(2.0f);
    // A period of zero means no sine, even with an intensity of 2, so the position must stay on
    // the straight path and hold finite numbers.
    tween.SetSinePeriod(0.0f);
    for (float p : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(p);
        tween.SetProgress(p);
        ExpectNear(tween.GetTransform().Position(), {0.0f, 10.0f * p, 0.0f});
    }
}

// Adds an orbit whose results are easy to work out: a quarter turn from (1, 0, 0) ends at (0, 0,
// -1). The initial progress is set before the first frame, because that frame ties the authored
// pose to it.
class OrbitPointTweenTest : public TransformTweensTest
{
protected:
    // Orbits (1, 0, 0) about the origin and the y axis, 90 degrees per unit of curve value.
    OrbitPointTween& Orbit(float initialProgress = 0.0f)
    {
        auto& tween = AddTween<OrbitPointTween>("Moon");
        tween.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        tween.SetCurve(Linear());
        tween.SetAngle(90.0f);
        tween.SetInitialProgress(initialProgress);
        return tween;
    }
};

TEST_F(OrbitPointTweenTest, TurnsByTheCurveDifferenceAndComesBackExactly)
{
    auto& tween = Orbit();
    Step();
    const Engine::Transform& transform = tween.GetTransform();
    {
        SCOPED_TRACE("the first frame does not move it");
        ExpectNear(transform.Position(), {1.0f, 0.0f, 0.0f});
    }

    // The weight rises by 1, which turns both the position and the object's own rotation by 90
    // degrees.
    tween.SetProgress(1.0f);
    ExpectNear(transform.Position(), {0.0f, 0.0f, -1.0f});
    ExpectSameRotation(transform.Rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Turns are relative to the last weight, so a repeated value gives a difference of 0 and no
    // further turn.
    tween.SetProgress(1.0f);
    {
        SCOPED_TRACE("the same progress again does not move it");
        ExpectNear(transform.Position(), {0.0f, 0.0f, -1.0f});
    }
    // The difference of -1 turns it back by 90 degrees. The tighter tolerance makes sure that
    // hardly any error is left after the round trip.
    tween.SetProgress(0.0f);
    ExpectNear(transform.Position(), {1.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectSameRotation(transform.Rotation(), Quaternion::Identity());
}

TEST_F(OrbitPointTweenTest, TheAuthoredPoseIsThePoseAtTheInitialProgress)
{
    auto& tween = Orbit(0.5f);
    // Makes 0.5 the current progress without moving the object, so setting 0.5 again is no turn
    // either.
    Step();
    EXPECT_EQ(tween.CurrentProgress(), 0.5f);
    tween.SetProgress(0.5f);
    ExpectNear(tween.GetTransform().Position(), {1.0f, 0.0f, 0.0f});
    // From 0.5 to 1 is half of 90 degrees. A turn of 45 degrees puts x at about 0.707 and z at
    // about -0.707.
    tween.SetProgress(1.0f);
    const float half = std::sqrt(0.5f);
    ExpectNear(tween.GetTransform().Position(), {half, 0.0f, -half});
}

TEST_F(OrbitPointTweenTest, SetBeforeItsFirstFrameItMeasuresFromZero)
{
    auto& tween = Orbit(0.5f);
    // Without a first frame the turn is measured from 0 and not from the initial 0.5, so it is the
    // full 90 degrees and not 45.
    tween.SetProgress(1.0f);
    ExpectNear(tween.GetTransform().Position(), {0.0f, 0.0f, -1.0f});
}

TEST_F(OrbitPointTweenTest, AxisHelpersAndOutOfRangeAxes)
{
    using Axis = OrbitPointTween::OrbitAxis;
    // Three different angles, so that reading the wrong axis cannot pass by chance.
    const Quaternion rotation = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const struct
    {
        Axis axis;
        Vector3 vector;
        float angle;
    } cases[] = {
        {Axis::X, Vector3::Right(), 10.0f}, {Axis::Y, Vector3::Up(), 20.0f}, {Axis::Z, Vector3::Forward(), 30.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.axis));
        EXPECT_EQ(OrbitPointTween::FromOrbitAxis(c.axis), c.vector);
        EXPECT_NEAR(OrbitPointTween::OrbitAxisAngle(rotation, c.axis), c.angle, 1e-3f);
    }
    // Angles come back in the positive range, so -30 reads as 330.
    EXPECT_NEAR(OrbitPointTween::OrbitAxisAngle(Quaternion::Euler(0.0f, -30.0f, 0.0f), Axis::Y), 330.0f, 1e-3f);
    // The casts make values on either side of the three axes, and both helpers must throw for them
    // rather than fall back to some axis.
    EXPECT_THROW(OrbitPointTween::FromOrbitAxis(static_cast<Axis>(3)), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(OrbitPointTween::OrbitAxisAngle(rotation, static_cast<Axis>(-1)), Engine::ArgumentOutOfRangeException);
}

} // namespace
} // namespace TweenTests
