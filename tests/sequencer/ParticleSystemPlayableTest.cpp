/*
 * Checks clips that play a copy of a particle system under a bound target. The template stands in
 * the scene apart from the torch, and the tests count the systems found below the torch, so the
 * template itself is not counted. With clean-up the copy is removed shortly after the clip;
 * without it, one copy serves all loops of a run and stays until a new run replaces it. Frames
 * last 1/16 s.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "platform/render/ParticleSystem.h"
#include "sequencer/ParticleSystemPlayable.h"
#include "sequencer/PlayParticleSystemNode.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Engine::ParticleSystem;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Sequencer::Data::PlayParticleSystemNode;
using Strings = std::vector<std::string>;

namespace
{

class ParticleSystemPlayableTest : public SequencerFixture
{
protected:
    ParticleSystemPlayableTest() : player(MakePlayer()), torch(MakeBoundObject("Torch", entity))
    {
        Engine::SceneObject& stored = Create("Sparks");
        // A position other than the origin, so the copy can be seen to keep the template's local
        // pose under its new parent.
        stored.GetTransform().SetLocalPosition({0, 2, 0});
        sparks = &stored.AddComponent<ParticleSystem>();
        RecordHooks(player);
    }

    PlayParticleSystemNode& AddParticles(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start,
                                         float duration, bool clean)
    {
        auto& node = Link<PlayParticleSystemNode>(after, "Particles");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        node.SetDuration(duration);
        node.SetTemplate(sparks);
        node.SetCleanOnFinished(clean);
        return node;
    }

    std::vector<ParticleSystem*> Copies() const { return torch.GetComponentsInChildren<ParticleSystem>(); }

    SequencePlayer& player;
    // Must stay declared before torch, because initializing torch fills it in; the other way
    // round, the nullptr would wipe it out.
    Entity* entity = nullptr;
    Engine::SceneObject& torch;
    ParticleSystem* sparks = nullptr;
};

TEST_F(ParticleSystemPlayableTest, ACleanedCopyPlaysUnderTheTargetAndGoesATenthOfASecondAfterTheClip)
{
    SequenceGraph& graph = NewSequence();
    AddParticles(AddTrack(graph), 0.5f, 1, true);
    player.Play(&graph);
    Step(7, Testing::SequencerFrame);
    EXPECT_TRUE(Copies().empty());
    Step(1, Testing::SequencerFrame); // 0.5: the copy is made
    ASSERT_EQ(Copies().size(), 1u);
    // Valid until the clean-up further down destroys the copy, so it is not used after that.
    ParticleSystem& copy = *Copies()[0];
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Engine::Vector3{0, 2, 0}))
        << "the template's pose, under the torch";
    EXPECT_TRUE(copy.IsPlaying()) << "it plays by its own settings";
    // 25 frames in all. The clip ran from 0.5 to 1.5 s, and less than a tenth of a second has
    // passed since, so the copy is still there although the run has closed.
    Step(17, Testing::SequencerFrame); // 1.5625: the clip has finished
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
    EXPECT_EQ(Copies().size(), 1u);
    Step(2, Testing::SequencerFrame); // 0.125 s later
    EXPECT_TRUE(Copies().empty());
}

TEST_F(ParticleSystemPlayableTest, AKeptCopyServesEveryLoopAndANewRunReplacesIt)
{
    SequenceGraph& graph = NewSequence();
    AddParticles(AddTrack(graph), 0, 0.5f, false);
    player.Play(&graph, true);
    Step(1, Testing::SequencerFrame);
    ASSERT_EQ(Copies().size(), 1u);
    // A handle and not a pointer, because the test asks later whether this copy still exists.
    const Engine::Ref<ParticleSystem> first(Copies()[0]);
    // 41 frames are about 2.56 s, or some five passes of the 0.5 s clip.
    Step(40, Testing::SequencerFrame); // several loops
    EXPECT_EQ(Copies(), (std::vector<ParticleSystem*>{first.Get()})) << "one copy, reused";
    player.Play(&graph, true); // a new run
    Step(1, Testing::SequencerFrame);
    EXPECT_FALSE(first.IsPresent()) << "the earlier run's copy is destroyed";
    EXPECT_EQ(Copies().size(), 1u);
    player.Stop();
    // A quarter of a second, more than the tenth after which a cleaned copy would be gone.
    Step(4, Testing::SequencerFrame);
    EXPECT_EQ(Copies().size(), 1u) << "without clean-up the last copy stays";
}

TEST_F(ParticleSystemPlayableTest, AClipWithoutTemplateIsReportedOnceAndFinishes)
{
    SequenceGraph& graph = NewSequence();
    PlayParticleSystemNode& node = AddParticles(AddTrack(graph), 0, 1, true);
    // AddParticles has set the template, so it is taken away again here.
    node.SetTemplate(nullptr);
    player.Play(&graph);
    // 1.25 s, past the clip's end at 1 s.
    Step(20, Testing::SequencerFrame);
    ExpectReportedOnceAndTheRunFinished(node);
}

} // namespace
