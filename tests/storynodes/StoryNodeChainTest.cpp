/*
 * Runs a sequence and a story against each other: the story starts the sequence, the sequence
 * drives a tween, and the completed tween lets the story stop the sequence. The test builds both
 * graphs by hand, steps until the tween is complete and then checks the log of that one frame.
 */
#include "StoryNodeFixture.h"

#include "sequencer/SequenceOpenNode.h"
#include "sequencer/TrackNode.h"
#include "sequencer/TweenNode.h"
#include "sequencer/WaitNode.h"
#include "story/nodes/PlaySequenceNode.h"
#include "story/nodes/StopSequenceNode.h"
#include "story/nodes/WaitForTweenNode.h"

using namespace StoryNodeTests;
using Strings = std::vector<std::string>;
using namespace Tarn::Corvale::Sequencer::Data;
using namespace Tarn::Corvale::Vignette::Data;

namespace
{

class StoryNodeChainTest : public StoryNodeFixture
{
};

// A sequence tweens the props for a second out of five; the story waits for the tween and then
// stops that same sequence, from inside the player's own frame step.
TEST_F(StoryNodeChainTest, ATweenCompletedByASequenceLetsTheStoryStopThatSequenceInTheSameFrame)
{
    Engine::SceneObject& props = Actor("Props");
    Engine::SceneObject& stage = Actor("Stage");
    auto& tween = props.AddComponent<ProbeTween>();
    // Added before the story starts to wait on the tween, and expected first in the log of the
    // completing frame.
    tween.Completed().AddListener([this] { calls.Add("Props.Completed"); });
    SequencePlayer& player = AddPlayer(stage);

    SequenceGraph& show = MakeAsset<SequenceGraph>("Show");
    auto& open = MakeNode<SequenceOpenNode>("Open");
    show.Entry = &open;
    auto& tweenTrack = MakeNode<TrackNode>("TweenTrack");
    auto& tweenClip = MakeNode<TweenNode>("Tween");
    tweenClip.Binder() = BinderOf("Props");
    tweenClip.SetDuration(1.0f);
    tweenTrack.Children.emplace_back(&tweenClip);
    auto& waitTrack = MakeNode<TrackNode>("WaitTrack");
    auto& waitClip = MakeNode<WaitNode>("Wait");
    // Keeps the show going for four seconds after the tween ends, so that the stop meets a run
    // still in progress.
    waitClip.SetDuration(5.0f);
    waitTrack.Children.emplace_back(&waitClip);
    open.Children = {&tweenTrack, &waitTrack};

    auto& play = MakeNode<PlaySequenceNode>("Play");
    play.SetBinder(BinderOf("Stage"));
    play.SetSequence(&show);
    // If the story awaited the show, it would reach the tween wait only after the full five
    // seconds, with the tween long complete.
    play.SetAwaitCompletion(false);
    auto& wait = MakeNode<WaitForTweenNode>("WaitForTweens");
    wait.SetBinder(BinderOf("Props"));
    auto& stop = MakeNode<StopSequenceNode>("Stop");
    stop.SetBinder(BinderOf("Stage"));
    stop.SetSequence(&show);
    // Made by hand because Play() adds a "Next" only to a first node without children, and here
    // the first node leads to the wait.
    auto& next = MakeNode<ArrivalNode>("Next");
    play.Children.emplace_back(&wait);
    wait.Children.emplace_back(&stop);
    stop.Children.emplace_back(&next);

    Play(play);
    EXPECT_EQ(calls.Take(), Strings{"Stage.Started"});
    int frames = 0;
    while (!tween.Complete() && frames < 200)
    {
        // Cleared before every step, so after the loop the log holds the entries of the completing
        // frame alone.
        calls.Clear();
        Step();
        ++frames;
    }

    // One second is 60 frames, and a tolerance of 2.5 frames accepts 58 to 62. A loop that ran to
    // its limit of 200 would fail here.
    EXPECT_NEAR(frames / 60.0, 1.0, 2.5 / 60.0);
    EXPECT_EQ(calls.Take(), (Strings{"Props.Completed", "Stage.Stopped", "Stage.Closed", "Next.Enter"}));
    EXPECT_EQ(player.State(), PlayState::Uninitalized);
    // Ten more frames show that the stopped player neither closes a second time nor goes on.
    Step(10);
    EXPECT_TRUE(calls.Entries().empty());
    EXPECT_FALSE(player.Enabled());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

} // namespace
