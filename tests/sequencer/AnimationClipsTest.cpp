/*
 * Checks cross-fade clips and the layered player they drive. Tests build a sequence or call the
 * layered player directly, step frames of 1/16 s, and then judge the pose of a rig and its arm,
 * the states of the rig's Animation component and the logged errors. A state is named by its
 * clip's name followed by its layer's number, so Walk on layer 0 is looked up as Walk0.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "platform/animation/Animation.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/SequenceLegacyAnim.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::WrapMode;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Sequencer::Data::CrossFadeAnimationNode;
using Tarn::Sequencer::SequenceLegacyAnim;
using Strings = std::vector<std::string>;

namespace
{

class AnimationClipsTest : public SequencerFixture
{
protected:
    AnimationClipsTest() : player(MakePlayer()), rig(MakeBoundObject("Rig", entity))
    {
        arm = &Create("Arm", &rig.GetTransform());
        // The rig stays inactive while its components are added and the mixes are set, so the
        // setup is complete by the time it is activated.
        rig.SetActive(false);
        anim = &rig.AddComponent<Engine::Animation>();
        legacy = &rig.AddComponent<SequenceLegacyAnim>();
        SequenceLegacyAnim::MixingTransformSet armOnly;
        armOnly._transforms.emplace_back(arm->GetTransform());
        // Eleven sets, one for each of the layers 0 to 10. The set at index 1 names the arm, so a
        // clip on layer 1 moves the arm and leaves the rig's own position to layer 0.
        legacy->SetLayerMixes({{}, armOnly, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        rig.SetActive(true);
        RecordHooks(player);
    }

    AnimationClip& Clip(std::string name, std::string path, std::string property, float value)
    {
        AnimationClip& clip = MakeAsset<AnimationClip>(std::move(name));
        // A constant curve makes the pose tell which clip is playing, whatever the time: a y of 3
        // can come from Walk but not from Idle.
        clip.SetCurve(std::move(path), std::move(property), AnimationCurve::Constant(0, 1, value));
        clip.SetWrapMode(WrapMode::Loop);
        return clip;
    }

    CrossFadeAnimationNode& AddCrossFade(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start,
                                         AnimationClip& clip, float length)
    {
        auto& node = Link<CrossFadeAnimationNode>(after, "CrossFade");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        node.SetClip(&clip);
        // The length given here becomes the node's duration, because that is taken from the time
        // of the curve's last key.
        node.SetCurve(AnimationCurve::Linear(0, 0, length, 1));
        return node;
    }

    float RigY() const { return rig.GetTransform().LocalPosition().y; }
    float ArmX() const { return arm->GetTransform().LocalPosition().x; }

    SequencePlayer& player;
    // Must stay declared before rig. Members are initialized in this order, and MakeBoundObject
    // fills entity while rig is initialized; declared later, the nullptr here would overwrite the
    // result.
    Entity* entity = nullptr;
    Engine::SceneObject& rig;
    Engine::SceneObject* arm = nullptr;
    Engine::Animation* anim = nullptr;
    SequenceLegacyAnim* legacy = nullptr;
};

TEST_F(AnimationClipsTest, ACrossFadeClipReplacesLayerZeroAtOnceAndLeavesTheOtherLayersPlaying)
{
    AnimationClip& idle = Clip("Idle", "", "localPosition.y", 1);
    AnimationClip& walk = Clip("Walk", "", "localPosition.y", 3);
    AnimationClip& wave = Clip("Wave", "Arm", "localPosition.x", 2);
    legacy->PlayOnLayer(1, wave, WrapMode::Loop, 0);
    legacy->PlayOnLayer(0, idle, WrapMode::Default, 0);
    SequenceGraph& graph = NewSequence();
    CrossFadeAnimationNode& node = AddCrossFade(AddTrack(graph), 1, walk, 2);
    EXPECT_EQ(node.Duration(), 2.0f) << "the curve's last key";
    player.Play(&graph);
    Step(8, Testing::SequencerFrame);
    EXPECT_EQ(RigY(), 1);
    EXPECT_EQ(ArmX(), 2);
    Step(8, Testing::SequencerFrame); // time 1: the clip starts its animation
    EXPECT_EQ(RigY(), 3) << "no fade: layer 0 switches in the frame the clip starts";
    EXPECT_FALSE(anim->IsPlaying("Idle0"));
    EXPECT_TRUE(anim->IsPlaying("Walk0"));
    EXPECT_TRUE(anim->IsPlaying("Wave1")) << "layer 1 goes on";
    EXPECT_EQ(ArmX(), 2);
    EXPECT_EQ(anim->GetState("Wave1")->Weight(), 1.0f);
    // 56 frames in all, which is 3.5 s and past the clip's end at 1 + 2 = 3 s.
    Step(40, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
    EXPECT_TRUE(anim->IsPlaying("Walk0")) << "the clip's end does not stop its animation";
}

// The stop comes at 0.125 s, long before the clip's start at 5 s. Stopping the run still carries
// out what a pending clip would have done, so the target ends up in the state the sequence leads
// to.
TEST_F(AnimationClipsTest, AClipStoppedBeforeItsStartStillStartsItsAnimation)
{
    AnimationClip& walk = Clip("Walk", "", "localPosition.y", 3);
    SequenceGraph& graph = NewSequence();
    AddCrossFade(AddTrack(graph), 5, walk, 1);
    player.Play(&graph);
    Step(2, Testing::SequencerFrame);
    player.Stop();
    EXPECT_TRUE(anim->IsPlaying("Walk0"));
}

TEST_F(AnimationClipsTest, OneClipPlaysOnTwoLayersAsTwoStatesWithTheirLayersMixingTransforms)
{
    AnimationClip& reach = Clip("Reach", "Arm", "localPosition.x", 4);
    // The second curve moves the rig itself. Layer 1 is limited to the arm, so the y of 5 checked
    // below has to come from Reach0.
    reach.SetCurve("", "localPosition.y", AnimationCurve::Constant(0, 1, 5));
    legacy->PlayOnLayer(0, reach, WrapMode::Loop, 0);
    legacy->PlayOnLayer(1, reach, WrapMode::Loop, 0);
    ASSERT_NE(anim->GetState("Reach0"), nullptr);
    ASSERT_NE(anim->GetState("Reach1"), nullptr);
    EXPECT_EQ(anim->GetState("Reach1")->Layer(), 1);
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(ArmX(), 4);
    EXPECT_EQ(RigY(), 5);
    legacy->PlayOnLayer(0, Clip("Sit", "", "localPosition.y", -1), WrapMode::Loop, 0);
    EXPECT_FALSE(anim->IsPlaying("Reach0")) << "a second clip on layer 0 stops the first there";
    EXPECT_TRUE(anim->IsPlaying("Reach1"));
    legacy->CleanClips();
    // The three are Reach0, Reach1 and Sit0. Reach0 has already stopped, but cleaning goes by clip
    // and not by state, so the playing Reach1 keeps it.
    EXPECT_EQ(anim->GetClipCount(), 3) << "Reach keeps both states while one plays";
    anim->Stop("Reach1");
    legacy->ScheduleClean(0.5f);
    // Seven frames are 0.4375 s, just short of the 0.5 s delay; the eighth reaches it, and both
    // Reach states go while Sit0 still plays.
    Step(7, Testing::SequencerFrame);
    EXPECT_EQ(anim->GetClipCount(), 3);
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_NE(anim->GetState("Sit0"), nullptr);
}

// Walk1 on layer 0 and Walk on layer 10 both give the name Walk10. The later request is refused
// with an error, and the state that holds the name plays on untouched.
TEST_F(AnimationClipsTest, StateNamesThatCollideAreReportedAndKeepTheEarlierClip)
{
    AnimationClip& walk1 = Clip("Walk1", "", "localPosition.y", 1);
    AnimationClip& walk = Clip("Walk", "", "localPosition.y", 2);
    legacy->PlayOnLayer(0, walk1, WrapMode::Loop, 0);
    legacy->PlayOnLayer(10, walk, WrapMode::Loop, 0);
    EXPECT_EQ(log.Errors(), (Strings{"[Tarn.Sequencer.SequenceLegacyAnim]: The state name Walk10 of clip Walk on layer "
                                     "10 is taken by clip Walk1 on layer 0; Walk is not played."}));
    EXPECT_EQ(anim->GetState("Walk10")->Clip(), &walk1);
    EXPECT_TRUE(anim->IsPlaying("Walk10"));
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(RigY(), 1);
    // Layer 11 is one past the last of the eleven mixing sets.
    EXPECT_THROW(legacy->PlayOnLayer(11, walk, WrapMode::Loop, 0), Engine::IndexOutOfRangeException);
}

TEST_F(AnimationClipsTest, PlayQueueOnLayerEndsOnTheRestingClipLooping)
{
    AnimationClip& bow = MakeAsset<AnimationClip>("Bow");
    bow.SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 0.5f, 1));
    AnimationClip& rest = Clip("Rest", "", "localPosition.y", 7);
    legacy->PlayQueueOnLayer(0, bow, rest, 0.3f);
    // 12 frames are 0.75 s, past the 0.5 s of the bow. The bow's curve never exceeds 1, so a y of
    // exactly 7 shows that none of it is left in the pose.
    Step(12, Testing::SequencerFrame);
    EXPECT_TRUE(anim->IsPlaying("Rest0"));
    EXPECT_EQ(anim->GetState("Rest0")->GetWrapMode(), WrapMode::Loop);
    EXPECT_EQ(RigY(), 7);
}

TEST_F(AnimationClipsTest, ATargetWithoutTheLayeredPlayerIsReportedOnceAndTheClipFinishes)
{
    Entity* bare = nullptr;
    MakeBoundObject("Bare", bare);
    SequenceGraph& graph = NewSequence();
    CrossFadeAnimationNode& node = AddCrossFade(AddTrack(graph), 0, Clip("Walk", "", "localPosition.y", 3), 1);
    // Replaces the rig that AddCrossFade bound with an object that has no SequenceLegacyAnim.
    node.Binder() = Binder(bare);
    player.Play(&graph);
    Step(20, Testing::SequencerFrame);
    ExpectReportedOnceAndTheRunFinished(node);
}

} // namespace
