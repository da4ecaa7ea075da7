/*
 * Drives an Animation component on a small scene frame by frame and checks the poses, weights and
 * flags it leaves behind. The fixture owns a rig with a child named Arm, plus the clips built by
 * its helper. A typical test makes clips, adds them as named states, starts playback and steps the
 * world, because poses are written during a frame and not by the calls that start or change a
 * state. The first frame after Play samples time 0, so at speed 1 a time t is reached after 16t +
 * 1 frames.
 */
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/animation/Animation.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Engine::Animation;
using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::WrapMode;

namespace
{

// A power of two, so frame times add up without rounding and several tests can compare floats with
// EXPECT_EQ.
constexpr double AnimationFrame = Testing::SequencerFrame;

class LegacyAnimationTest : public Testing::SceneFixture
{
protected:
    LegacyAnimationTest() : rig(Create("Rig")), arm(Create("Arm", &rig.GetTransform()))
    {
        Engine::RegisterPlatformTypes();
        anim = &rig.AddComponent<Animation>();
    }

    // A clip of length 1 that moves `property` of `path` linearly from `from` to `to`.
    AnimationClip& Clip(std::string name, std::string property, float from, float to, std::string path = "")
    {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(std::move(name));
        clip->SetCurve(std::move(path), std::move(property), AnimationCurve::Linear(0, from, 1, to));
        // Held by pointer so that the reference returned here stays valid when the vector grows.
        clips.push_back(std::move(clip));
        return *clips.back();
    }

    float RigY() const { return rig.GetTransform().LocalPosition().y; }

    // "Base" holds the rig's y at 2 on layer 0 and "Top" at 6 on layer 1, both looping; Base plays and
    // Top blends in to `topWeight` at once. Gives Top.
    Engine::AnimationState& PlayBaseUnderTop(float topWeight)
    {
        anim->AddClip(Clip("Base", "localPosition.y", 2, 2), "Base").SetWrapMode(WrapMode::Loop);
        Engine::AnimationState& top = anim->AddClip(Clip("Top", "localPosition.y", 6, 6), "Top");
        top.SetWrapMode(WrapMode::Loop);
        top.SetLayer(1);
        anim->Play("Base");
        // A fade length of 0 sets the weight without a ramp, but the rig's y still changes no
        // earlier than the next step.
        anim->Blend("Top", topWeight, 0);
        return top;
    }

    // Must stay declared before arm: members are initialised in declaration order, and arm is
    // created with the rig's transform as its parent.
    Engine::SceneObject& rig;
    Engine::SceneObject& arm;
    Animation* anim = nullptr;
    std::vector<std::unique_ptr<AnimationClip>> clips;
};

TEST_F(LegacyAnimationTest, APlayedStateShowsItsStartThenFollowsItsClipByItsWrapMode)
{
    struct Case
    {
        WrapMode wrap;
        // y after 0, 8, 16, 20 and 24 further frames of 1/16 s (the clip is 1 s long).
        float y[5];
        bool playingAtTheEnd;
    };
    for (const Case& run :
         {Case{WrapMode::Once, {0, 0.5f, 1, 1, 1}, false}, Case{WrapMode::ClampForever, {0, 0.5f, 1, 1, 1}, true},
          Case{WrapMode::Loop, {0, 0.5f, 0, 0.25f, 0.5f}, true},
          Case{WrapMode::PingPong, {0, 0.5f, 1, 0.75f, 0.5f}, true}})
    {
        SCOPED_TRACE(static_cast<int>(run.wrap));
        // The cases share one rig, so playback and pose are reset here; RemoveClip at the end of
        // the loop frees the name "Rise" for the next case.
        anim->Stop();
        rig.GetTransform().SetLocalPosition({0, 0, 0});
        AnimationClip& clip = Clip("Rise", "localPosition.y", 0, 1);
        anim->AddClip(clip, "Rise").SetWrapMode(run.wrap);
        ASSERT_TRUE(anim->Play("Rise"));
        Step(1, AnimationFrame);
        EXPECT_EQ(RigY(), run.y[0]) << "the first sampling shows the start";
        // Added up, the samples fall at 0.5, 1, 1.25 and 1.5 s. At 1.25 s Loop has wrapped to
        // 0.25, while PingPong is on its way back at 0.75.
        const int frames[] = {8, 8, 4, 4};
        for (int i = 0; i < 4; ++i)
        {
            Step(frames[i], AnimationFrame);
            EXPECT_FLOAT_EQ(RigY(), run.y[i + 1]) << "sample " << i + 1;
        }
        // Once and ClampForever show the same poses; what separates them is that Once stops at the
        // clip's end and ClampForever goes on playing.
        EXPECT_EQ(anim->IsPlaying("Rise"), run.playingAtTheEnd);
        anim->RemoveClip(clip);
    }
}

TEST_F(LegacyAnimationTest, SpeedScalesTheTimeAndNormalizedTimeMovesThePlayhead)
{
    Engine::AnimationState& state = anim->AddClip(Clip("Rise", "localPosition.y", 0, 1), "Rise");
    state.SetWrapMode(WrapMode::ClampForever);
    state.SetSpeed(2);
    anim->Play("Rise");
    Step(5, AnimationFrame); // the start, then 4 frames at double speed
    EXPECT_FLOAT_EQ(state.Time(), 0.5f);
    EXPECT_FLOAT_EQ(state.NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(RigY(), 0.5f);
    state.SetSpeed(-1);
    // Moving the playhead of a running state does not bring back the extra start frame: all 4
    // frames advance, giving 0.75 - 4/16 = 0.5.
    state.SetNormalizedTime(0.75f);
    Step(4, AnimationFrame);
    EXPECT_FLOAT_EQ(RigY(), 0.5f) << "a negative speed plays backwards";
}

TEST_F(LegacyAnimationTest, ACrossFadeMovesTheWeightsOverItsLengthAndStopsTheFadedState)
{
    anim->AddClip(Clip("Low", "localPosition.y", 0, 0), "Low").SetWrapMode(WrapMode::Loop);
    anim->AddClip(Clip("High", "localPosition.y", 4, 4), "High").SetWrapMode(WrapMode::Loop);
    anim->Play("Low");
    Step(1, AnimationFrame);
    // 0.25 s is 4 frames, so the weights move by 1/4 a frame, beginning with the first frame after
    // the call. Low holds 0 and High 4, which makes y four times High's weight.
    anim->CrossFade("High", 0.25f);
    std::vector<float> ys;
    for (int i = 0; i < 6; ++i)
    {
        Step(1, AnimationFrame);
        ys.push_back(RigY());
    }
    // Weights after each frame: High 1/4, 1/2, 3/4, 1, 1, 1; Low the rest.
    EXPECT_EQ(ys, (std::vector<float>{1, 2, 3, 4, 4, 4}));
    EXPECT_FALSE(anim->IsPlaying("Low")) << "faded out and stopped";
    EXPECT_EQ(anim->GetState("High")->Weight(), 1.0f);
}

TEST_F(LegacyAnimationTest, HigherLayersTakeTheirWeightFirstAndTheRestBlendsWithTheRestPose)
{
    // Set before the states are added, so 10 becomes the rest pose. It is remembered apart from
    // the current value: sampling moves the rig to 3, yet the mix after Base stops still falls
    // back to 10.
    rig.GetTransform().SetLocalPosition({0, 10, 0});
    PlayBaseUnderTop(0.25f);
    Step(1, AnimationFrame);
    // Top takes 0.25 and leaves 0.75 for the layer below, which Base fills completely: 1.5 + 1.5 =
    // 3.
    EXPECT_FLOAT_EQ(RigY(), 0.25f * 6 + 0.75f * 2);
    anim->Stop("Base");
    Step(1, AnimationFrame);
    EXPECT_FLOAT_EQ(RigY(), 0.25f * 6 + 0.75f * 10) << "weight short of 1 keeps the rest pose";
    anim->Stop();
    rig.GetTransform().SetLocalPosition({0, -1, 0});
    Step(1, AnimationFrame);
    EXPECT_EQ(RigY(), -1) << "nothing playing leaves the property alone";
}

TEST_F(LegacyAnimationTest, AChangeToAPlayingStateBetweenFramesTakesEffectInTheNextFrame)
{
    // Sampling keeps its weights from frame to frame while nothing they depend on changes; each of
    // these changes must show in the very next frame.
    struct Case
    {
        const char* change;
        std::function<void(Engine::AnimationState& top)> apply;
        float y;
    };
    // From a mix of 4, a weight of 1 leaves nothing for Base. On a shared layer the weights 1 and
    // 0.5 exceed 1 and are divided by their sum, giving 5 / 1.5. Mixing on the arm shuts Top out,
    // as its curve drives the rig itself.
    const Case cases[] = {
        {"weight", [](Engine::AnimationState& top) { top.SetWeight(1); }, 6},
        {"layer", [](Engine::AnimationState& top) { top.SetLayer(0); }, (1 / 1.5f) * 2 + (0.5f / 1.5f) * 6},
        {"mixing transform", [this](Engine::AnimationState& top) { top.AddMixingTransform(arm.GetTransform()); }, 2},
        {"enabled", [](Engine::AnimationState& top) { top.SetEnabled(false); }, 2},
    };
    for (const Case& run : cases)
    {
        SCOPED_TRACE(run.change);
        Engine::AnimationState& top = PlayBaseUnderTop(0.5f);
        // The second frame runs with nothing changed, so the change applied next meets weights
        // that were already in use.
        Step(2, AnimationFrame);
        EXPECT_FLOAT_EQ(RigY(), 0.5f * 6 + 0.5f * 2);
        run.apply(top);
        Step(1, AnimationFrame);
        EXPECT_FLOAT_EQ(RigY(), run.y);
        // Removing both clips lets the next case add them again under the same names, with fresh
        // states that carry no weight, layer or mixing transform over. Top must not be used after
        // its clip is removed.
        anim->RemoveClip(*anim->GetState("Base")->Clip());
        anim->RemoveClip(*top.Clip());
    }
}

TEST_F(LegacyAnimationTest, MixingTransformsLimitAStateToTheirSubtrees)
{
    // One curve drives the arm and the other the rig, so a single state shows both sides of the
    // limit.
    AnimationClip& wave = Clip("Wave", "localEulerAngles.z", 0, 90, "Arm");
    wave.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    wave.SetWrapMode(WrapMode::ClampForever);
    Engine::AnimationState& state = anim->AddClip(wave, "Wave");
    state.AddMixingTransform(arm.GetTransform());
    anim->Play("Wave");
    Step(17, AnimationFrame);
    EXPECT_NEAR(arm.GetTransform().LocalEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(rig.GetTransform().LocalPosition().x, 0) << "the rig itself is outside the mixing transform";
}

TEST_F(LegacyAnimationTest, AQueuedStatePlaysOnceTheOthersOfItsLayerEnded)
{
    anim->AddClip(Clip("Bow", "localPosition.y", 0, 1), "Bow");
    anim->AddClip(Clip("Rest", "localPosition.y", 5, 5), "Rest").SetWrapMode(WrapMode::Loop);
    anim->Play("Bow");
    anim->PlayQueued("Rest");
    EXPECT_FALSE(anim->IsPlaying("Rest"));
    // One start frame and 16 more bring Bow to 1 s, where it stops. Rest does not begin in that
    // same frame, so the last pose of Bow is seen before y jumps to 5.
    Step(17, AnimationFrame);
    EXPECT_EQ(RigY(), 1) << "the bow ends on its last pose";
    EXPECT_FALSE(anim->IsPlaying("Bow"));
    Step(1, AnimationFrame);
    EXPECT_TRUE(anim->IsPlaying("Rest"));
    EXPECT_EQ(RigY(), 5);
}

TEST_F(LegacyAnimationTest, ClipsDriveTheRenderersOwnMaterialAndEnabledFlag)
{
    Engine::Shader shader;
    shader.SetName("Lit");
    Engine::Material shared(shader);
    shared.SetName("Paint");
    auto& renderer = arm.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(&shared);
    AnimationClip& glow = Clip("Glow", "material._Color.g", 0, 1, "Arm");
    glow.SetCurve("Arm", "material._Blend", AnimationCurve::Linear(0, 1, 1, 0));
    glow.SetCurve("Arm", "enabled", AnimationCurve::Linear(0, 1, 1, 0));
    glow.SetWrapMode(WrapMode::ClampForever);
    anim->AddClip(glow, "Glow");
    anim->Play("Glow");
    // Half a second in, the three curves all stand at 0.5. The next frame takes the enabled curve
    // to 1 - 9/16 = 0.4375, which switches the renderer off.
    Step(9, AnimationFrame);
    Engine::Material* own = renderer.SharedMaterial();
    // Animating a material property gives the renderer a material of its own, so the writes do not
    // reach other users of the shared one.
    ASSERT_NE(own, &shared);
    EXPECT_EQ(own->GetColor("_Color").g, 0.5f);
    EXPECT_EQ(own->GetFloat("_Blend"), 0.5f);
    EXPECT_TRUE(renderer.Enabled()) << "on at 0.5";
    Step(1, AnimationFrame);
    EXPECT_FALSE(renderer.Enabled());
    EXPECT_EQ(shared.GetColor("_Color").g, 0) << "the shared material is untouched";
}

TEST_F(LegacyAnimationTest, UnknownPropertiesAndMissingChildrenAreRefusedOrLeftOut)
{
    AnimationClip clip;
    // Property names are checked as soon as the curve is set. A path can be checked only against a
    // hierarchy, so the unknown child "Leg" is accepted here and reported by AddClip.
    EXPECT_THROW(clip.SetCurve("", "localPosition.w", AnimationCurve::Linear(0, 0, 1, 1)), Engine::ArgumentException);
    EXPECT_THROW(clip.SetCurve("", "colour", AnimationCurve::Linear(0, 0, 1, 1)), Engine::ArgumentException);
    clip.SetName("Lost");
    clip.SetCurve("Leg", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddClip(clip, "Lost");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "Animation 'Rig': clip 'Lost' animates 'Leg', which is not below it; the curve is "
                                  "left out."}));
}

TEST_F(LegacyAnimationTest, AHeldPoseLeavesTheTransformAloneUntilSomethingElseMovesIt)
{
    // Held at the clip's end, the pose is not written again, so the change stamp that physics caches
    // watch stays put; a pose changed from outside is posed again in the next frame.
    AnimationClip& clip = Clip("Hold", "localPosition.y", 0, 2);
    clip.SetCurve("", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90));
    anim->AddClip(clip, "Hold").SetWrapMode(WrapMode::ClampForever);
    anim->Play("Hold");
    // 19 frames past the start is 1.1875 s, beyond the clip's end, so the pose is already clamped
    // when the stamp is read.
    Step(20, AnimationFrame);
    Engine::Transform& held = rig.GetTransform();
    const std::uint64_t stamp = held.ChangeStamp();
    const Engine::Quaternion heldRotation = held.LocalRotation();
    Step(3, AnimationFrame);
    EXPECT_EQ(held.ChangeStamp(), stamp);

    // Both animated properties are disturbed, so the check covers position and rotation.
    held.SetLocalPosition({0, 5, 0});
    held.SetLocalRotation(Engine::Quaternion::Identity());
    Step(1, AnimationFrame);
    EXPECT_EQ(RigY(), 2);
    EXPECT_EQ(held.LocalRotation(), heldRotation);
}

TEST_F(LegacyAnimationTest, SamplingBlendedStatesAllocatesNothing)
{
    anim->AddClip(Clip("A", "localPosition.x", 0, 1), "A").SetWrapMode(WrapMode::Loop);
    Engine::AnimationState& b = anim->AddClip(Clip("B", "localEulerAngles.y", 0, 90), "B");
    b.SetWrapMode(WrapMode::PingPong);
    b.SetLayer(1);
    anim->Play("A");
    anim->Blend("B", 0.5f, 0.5f);
    // Lets the first samplings do their one-time allocations before the count is taken.
    Step(2, AnimationFrame);
    const auto before = Testing::AllocationCount();
    // 2.5 s take in the rest of the half-second fade, wraps of the looping state and turns of the
    // ping-pong state, so these must not allocate either.
    Step(40, AnimationFrame);
    EXPECT_EQ(Testing::AllocationCount(), before);
}

} // namespace
