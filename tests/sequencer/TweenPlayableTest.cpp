/*
 * Drives tween clips through a player in frames of 1/16 s and checks the progress of the tweens on
 * the bound object. The fixture puts an entity reference and two tweens on one scene object, and
 * AddTween binds a node to that entity. Each test then plays a graph, steps it and reads the
 * progress or the recorded calls.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "animation/TweenBase.h"
#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/EntityTracker.h"
#include "platform/world/Reflect.h"
#include "sequencer/TweenNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Animation::TweenBase;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityReference;
using Tarn::Corvale::Data::Entities::EntityTracker;
using Tarn::Corvale::Sequencer::Data::TweenNode;
using Strings = std::vector<std::string>;

namespace
{

// A tween that poses nothing; the test reads its progress.
class PlainTween : public TweenBase
{
    TARN_OBJECT(PlainTween, TweenBase, "Testing.Sequencer.PlainTween")

protected:
    void SetProgressInternal(float p) override { TweenBase::SetProgressInternal(p); }
};

TARN_DEFINE_TYPE(PlainTween) {}

class TweenPlayableTest : public SequencerFixture
{
protected:
    TweenPlayableTest() : player(MakePlayer())
    {
        Create("Root").AddComponent<TrackerRoot>();
        entity = &MakeAsset<Entity>("Lamp");
        Engine::SceneObject& target = Create("Lamp");
        // Inactive while the reference is added and given its entity, so that the entity is
        // already set when the object becomes active.
        target.SetActive(false);
        target.AddComponent<EntityReference>().SetEntity(entity);
        target.SetActive(true);
        tween = &target.AddComponent<PlainTween>();
        other = &target.AddComponent<PlainTween>();
        Step(1, Testing::SequencerFrame); // the tweens' first frame
        RecordHooks(player);
    }

    TweenNode& AddTween(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start, float duration, float from,
                        float to)
    {
        auto& node = Link<TweenNode>(after, "Tween");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        node.SetDuration(duration);
        node.SetStartProgress(from);
        node.SetEndProgress(to);
        return node;
    }

    SequencePlayer& player;
    Entity* entity = nullptr;
    PlainTween* tween = nullptr;
    PlainTween* other = nullptr;
};

TEST_F(TweenPlayableTest, TweensFollowTheClipAndEndExactlyAtTheEndProgress)
{
    SequenceGraph& graph = NewSequence();
    // The clip runs 1-3. After 32 frames the time is 2, half of the clip, so progress is 0.2 + 0.6
    // * 0.5 = 0.5.
    TweenNode& node = AddTween(AddTrack(graph), 1, 2, 0.2f, 0.8f);
    EXPECT_EQ(node.ToViewString(), "Entity : Lamp\nChange : 0.2->0.8");
    player.Play(&graph, true);
    Step(32, Testing::SequencerFrame); // time 2: halfway through the clip
    EXPECT_FLOAT_EQ(tween->CurrentProgress(), 0.5f);
    EXPECT_FLOAT_EQ(other->CurrentProgress(), 0.5f);
    Step(17, Testing::SequencerFrame); // time 3.0625: past the end; the run finishes and loops
    // Compared exactly and not as a near float: the clip has to leave the end progress itself, not
    // a computed value close to it.
    EXPECT_EQ(tween->CurrentProgress(), 0.8f);
    EXPECT_EQ(other->CurrentProgress(), 0.8f);
    Step(8, Testing::SequencerFrame); // the next pass, before the clip's start: the finished clip let go of the tweens
    EXPECT_EQ(tween->CurrentProgress(), 0.8f);
    // 16 frames into the second pass is 1 s, where the clip starts again.
    Step(8, Testing::SequencerFrame);
    EXPECT_FLOAT_EQ(tween->CurrentProgress(), 0.2f) << "the next pass starts from the start progress";
}

TEST_F(TweenPlayableTest, EndStatesApplyWhenTheClipIsZeroLongOrNeverRan)
{
    struct Case
    {
        const char* name;
        float duration;
        int frames;
        bool stop;
    };
    for (const Case& ending :
         {Case{"duration 0, on its first frame", 0, 8, false}, Case{"stopped before its start", 1, 4, true}})
    {
        SCOPED_TRACE(ending.name);
        // Both cases end on 0.75, so without this reset the second could pass on the value left by
        // the first.
        tween->SetProgress(0);
        SequenceGraph& graph = NewSequence();
        AddTween(AddTrack(graph), 0.5f, ending.duration, 0.25f, 0.75f);
        player.Play(&graph, true);
        // 8 frames reach 0.5, the start of the zero-long clip. 4 frames reach only 0.25, before
        // the other clip starts, so there the stop alone must apply the end progress.
        Step(ending.frames, Testing::SequencerFrame);
        if (ending.stop)
            player.Stop();
        EXPECT_EQ(tween->CurrentProgress(), 0.75f);
        // Ends the looping run of the first case before the next graph plays; in the second case
        // the player has been stopped already.
        player.Stop();
    }
}

TEST_F(TweenPlayableTest, ATargetThatCannotBeBoundDoesNotStallTheSequence)
{
    SequenceGraph& graph = NewSequence();
    TweenNode& node = AddTween(AddTrack(graph), 0, 1, 0, 1);
    node.Binder() = Binder(&MakeAsset<Entity>("Nobody"));
    player.Play(&graph);
    // 20 frames give the failure many chances to repeat, yet one error is expected, and the run
    // ends as Finished, not Stopped.
    Step(20, Testing::SequencerFrame);
    EXPECT_EQ(log.Errors(), (Strings{PlayableLine(Engine::Format(
                                "Clip Track:{0} threw an Exception while playing and was finished", node.NodeID))}));
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
}

TEST_F(TweenPlayableTest, ATweenCompletingInsideTheStepMayStopThePlayer)
{
    SequenceGraph& graph = NewSequence();
    AddTween(AddTrack(graph), 0, 0.5f, 0, 1);
    // Still running when the 0.5 s tween completes, so the stop made by the listener has an open
    // clip to finish. That clip's Finished comes before the player's Stopped and Closed, and the
    // player's own Finished is absent.
    AddProbe(AddTrack(graph), "Later", 0, 5);
    tween->Completed().AddListener([this] { player.Stop(); });
    player.Play(&graph);
    calls.Clear();
    Step(10, Testing::SequencerFrame);
    EXPECT_EQ(calls.Take(), (Strings{"Later Finished", "Stopped", "Closed"}));
    EXPECT_EQ(tween->CurrentProgress(), 1.0f);
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
}

} // namespace
