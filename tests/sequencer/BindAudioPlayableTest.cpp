/*
 * Checks the clips that play a sound, or a roll from an audio bank, on the object bound to an
 * entity. Starting such a clip adds an AudioSource to the target, and ending it takes the source
 * away again, so tests follow a sound by looking for that component and reading its state. Frames
 * last 1/16 s, and the two sounds of 3 s and 6 s are chosen to be shorter or longer than the clips
 * and passes around them. The last tests cover content that is missing, either when a clip starts
 * or earlier, when a track is turned into playables.
 */
#include "ClipTestSupport.h"
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/EntityTracker.h"
#include "platform/core/Format.h"
#include "platform/math/Random.h"
#include "platform/world/Reflect.h"
#include "presentation/AudioBank.h"
#include "sequencer/BindAudioBankNode.h"
#include "sequencer/BindAudioBankPlayable.h"
#include "sequencer/BindAudioClipNode.h"
#include "sequencer/ClipTypes.h"
#include "sequencer/TrackPlayable.h"

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Audio::AudioBank;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityReference;
using Tarn::Corvale::Data::Entities::EntityTracker;
using Tarn::Corvale::Sequencer::Data::BindAudioBankNode;
using Tarn::Corvale::Sequencer::Data::BindAudioClipNode;
using Tarn::Corvale::Sequencer::Data::BindAudioNode;
using Tarn::Corvale::Sequencer::Data::CurveUse;
using Tarn::Corvale::Sequencer::Data::DurationUse;
using Strings = std::vector<std::string>;

namespace
{

class BindAudioPlayableTest : public SequencerFixture
{
protected:
    BindAudioPlayableTest() : player(MakePlayer()), blip("Blip", 3), longer("Long", 6)
    {
        Tarn::Corvale::Sequencer::RegisterClipTypes();
        Create("Root").AddComponent<TrackerRoot>();
        entity = &MakeAsset<Entity>("Speaker");
        target = &Create("Speaker");
        // The target is inactive while its reference is added, so the entity is already set when
        // the reference becomes active.
        target->SetActive(false);
        target->AddComponent<EntityReference>().SetEntity(entity);
        target->SetActive(true);
        // One frame runs before a test begins, so the target and its reference are set up before a
        // sequence looks for the entity.
        Step(1, Testing::SequencerFrame);
    }

    template <class N>
    N& AddAudio(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start, DurationUse use, float fixedDuration)
    {
        auto& node = Link<N>(after, "Audio");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        // With DurationUse::ClipLength the length comes from the sound, and the tests pass 0 as
        // the fixed duration.
        node.SetDuration(use, fixedDuration);
        return node;
    }
    // Null while no clip holds a source on the target. Fetch it again after a clip has ended,
    // since the earlier pointer may then refer to a removed component.
    Engine::AudioSource* Source() const { return target->GetComponent<Engine::AudioSource>(); }

    SequencePlayer& player;
    Engine::AudioClip blip;
    Engine::AudioClip longer;
    Entity* entity = nullptr;
    Engine::SceneObject* target = nullptr;
};

TEST_F(BindAudioPlayableTest, AuthoredFieldsLoad)
{
    Engine::AudioMixerGroup group;
    AudioBank bank;
    BindAudioClipNode clipNode;
    // Enumerations are read by name and references by index into the list passed last: id 0 is the
    // mixer group and id 1 the sound. The volume key holds its time first and its value second, so
    // the curve gives 0.5 at time 0.
    ReadFields(clipNode,
               {{"_startTime", 1},
                {"_mixer", {{"id", 0}}},
                {"_volumeUse", "Dynamic"},
                {"_volume", {{"keys", {{0, 0.5, 0, 0}}}}},
                {"_durationUse", "Fixed"},
                {"_fixedDuration", 4},
                {"_clip", {{"id", 1}}}},
               {&group, &blip});
    EXPECT_EQ(clipNode.Mixer(), &group);
    EXPECT_EQ(clipNode.VolumeUse(), CurveUse::Dynamic);
    EXPECT_EQ(clipNode.Volume().Evaluate(0), 0.5f);
    EXPECT_EQ(clipNode.Clip(), &blip);
    EXPECT_EQ(clipNode.Duration(), 4.0f);
    BindAudioBankNode bankNode;
    // A new list of references, so id 0 now means the bank.
    ReadFields(bankNode, {{"_durationUse", "ClipLength"}, {"_bank", {{"id", 0}}}}, {&bank});
    EXPECT_EQ(bankNode.Bank(), &bank);
    EXPECT_EQ(bankNode.Duration(), 0.0f) << "an empty bank is 0 long";
    EXPECT_EQ(log.Errors(), Strings{});
}

TEST_F(BindAudioPlayableTest, AFixedClipLoopsAShorterSoundAndCutsItAtItsEnd)
{
    SequenceGraph& graph = NewSequence();
    AddAudio<BindAudioClipNode>(AddTrack(graph), 1, DurationUse::Fixed, 10).SetClip(&blip);
    player.Play(&graph);
    EXPECT_EQ(Source(), nullptr) << "no source before the clip's start";
    Step(16, Testing::SequencerFrame); // time 1
    // A handle: the source is removed at the end of the frame that cuts it.
    const Engine::Ref<Engine::AudioSource> source(Source());
    ASSERT_TRUE(source.IsPresent());
    EXPECT_EQ(source->Clip(), &blip);
    EXPECT_TRUE(source->Loop()) << "a 3 s sound in a 10 s clip loops";
    EXPECT_TRUE(source->IsPlaying());
    // 5 s into the clip a 3 s sound would have ended by itself, so a source that still plays here
    // has looped.
    Step(16 * 5, Testing::SequencerFrame); // time 6: past two passes of the sound, still playing
    EXPECT_TRUE(source->IsPlaying());
    // The clip runs from 1 to 11 s, and this step ends at 11.0625 s.
    Step(16 * 5 + 1, Testing::SequencerFrame); // past 11: cut
    EXPECT_FALSE(player.IsRunning());
    // The source may already be gone or may still exist but be silent; testing the handle first
    // keeps a removed source from being read.
    EXPECT_FALSE(source.IsPresent() && source->IsPlaying());
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(Source(), nullptr) << "the added source is removed";
}

TEST_F(BindAudioPlayableTest, AClipLengthClipPlaysOnceAndIsNotRestartedAfterAStopFromOutside)
{
    SequenceGraph& graph = NewSequence();
    BindAudioClipNode& node = AddAudio<BindAudioClipNode>(AddTrack(graph), 0, DurationUse::ClipLength, 0);
    node.SetClip(&blip);
    // A probe of 5 s on a second track keeps the sequence running after the 3 s sound, so the
    // removal of the source is seen to come from the clip's own end and not from the end of the
    // run.
    AddProbe(AddTrack(graph), "Long", 0, 5);
    player.Play(&graph);
    // The clip starts at 0, and Play itself processes that moment, so the source exists before the
    // first step.
    Engine::AudioSource* source = Source();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->Loop());
    Step(16, Testing::SequencerFrame);
    source->Stop();
    Step(8, Testing::SequencerFrame);
    EXPECT_FALSE(source->IsPlaying()) << "stopped from outside, not restarted";
    // 16 + 8 + 25 = 49 frames, or 3.0625 s. The clip keeps its full 3 s although its sound was
    // stopped at 1 s.
    Step(25, Testing::SequencerFrame); // past 3 s: the clip is over
    EXPECT_EQ(Source(), nullptr);
    EXPECT_TRUE(player.IsRunning());
}

TEST_F(BindAudioPlayableTest, PausingTheSequencePausesTheSoundAndADynamicVolumeFollowsItsCurve)
{
    SequenceGraph& graph = NewSequence();
    BindAudioClipNode& node = AddAudio<BindAudioClipNode>(AddTrack(graph), 0, DurationUse::Fixed, 10);
    node.SetClip(&longer);
    // The volume curve is read in seconds of clip time: it rises from 0 to 1 over 10 s, so 4 s
    // gives 0.4.
    node.SetVolume(CurveUse::Dynamic, Engine::AnimationCurve::Linear(0, 0, 10, 1));
    player.Play(&graph);
    Engine::AudioSource* source = Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Volume(), 0.0f);
    Step(64, Testing::SequencerFrame); // time 4
    EXPECT_NEAR(source->Volume(), 0.4f, 1e-5f);
    player.Pause();
    EXPECT_TRUE(source->IsPaused());
    // Taken after the pause, so it can be compared exactly: the position must not move during the
    // 16 paused frames, nor jump on resuming.
    const float at = source->Time();
    Step(16, Testing::SequencerFrame);
    EXPECT_EQ(source->Time(), at);
    player.UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), at) << "resumed from where it was";
}

TEST_F(BindAudioPlayableTest, ABankClipRollsOnEveryPassAndPlaysTheRolledSound)
{
    AudioBank& bank = MakeAsset<AudioBank>("Bank");
    // The order matters for the scripted samples: with two sounds, 0.1 picks the first, blip, and
    // 0.9 the second, longer.
    bank.SetSubClips({&blip, &longer});
    SequenceGraph& graph = NewSequence();
    BindAudioBankNode& node = AddAudio<BindAudioBankNode>(AddTrack(graph), 0, DurationUse::ClipLength, 0);
    node.SetBank(&bank);
    // The clip sample picks the sound: the first pass rolls the short one, the second the long one.
    Engine::Random::ScriptValues({0.1f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f});
    // The random values have to be scripted before this call, because the first pass rolls its
    // sound as it starts.
    player.Play(&graph, true);
    Engine::AudioSource* source = Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), &blip);
    StepSeconds(3.1, Testing::SequencerFrame); // the 3 s pass ends; the loop rolls again
    Step(1, Testing::SequencerFrame);
    // The second pass is looked up afresh, because the first pass's source may have been removed
    // with it.
    source = Source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), &longer);
    // The second pass is now a little over 5 s old, longer than the first sound lasts but still
    // within the 6 s of the second, so its length follows its own roll.
    StepSeconds(5, Testing::SequencerFrame);
    EXPECT_TRUE(source->IsPlaying()) << "the second pass is 6 s long";
}

TEST_F(BindAudioPlayableTest, MissingContentOrPoolFinishesTheClipWithAReport)
{
    AudioBank& empty = MakeAsset<AudioBank>("Empty");
    Engine::AudioSource templateSource; // not on a stored template, and there is no pool manager
    // One way to fail: add puts the clip on a track, line is the expected message with {0}
    // standing for the node's id, and error tells whether it belongs among the errors or the
    // warnings.
    struct Case
    {
        const char* name;
        std::function<BindAudioNode&(Tarn::Plotweaver::VignetteData::VignetteNode&)> add;
        std::string line;
        bool error;
    };
    const std::vector<Case> cases = {
        {"no bank",
         [&](auto& track) -> BindAudioNode& { return AddAudio<BindAudioBankNode>(track, 0, DurationUse::Fixed, 5); },
         "Audio bank clip {0} has no audio bank to play and was finished", true},
        {"an empty bank",
         [&](auto& track) -> BindAudioNode&
         {
             auto& node = AddAudio<BindAudioBankNode>(track, 0, DurationUse::Fixed, 5);
             node.SetBank(&empty);
             return node;
         },
         "Audio bank Empty gave no clip to play; audio bank clip {0} was finished", false},
        {"no pool",
         [&](auto& track) -> BindAudioNode&
         {
             auto& node = AddAudio<BindAudioClipNode>(track, 0, DurationUse::Fixed, 5);
             node.SetClip(&blip);
             node.SetSourceTemplate(&templateSource);
             return node;
         },
         "Audio clip {0} could not spawn a source from template  and was finished", true},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        SequenceGraph& graph = NewSequence();
        BindAudioNode& node = item.add(AddTrack(graph));
        player.Play(&graph);
        // The clips have a fixed duration of 5 s, and no frame has been stepped since Play. The
        // run is over at once because a clip that cannot play is finished instead of waiting out
        // its time.
        EXPECT_FALSE(player.IsRunning()) << "the sequence does not wait for a sound that cannot play";
        const Strings expected{PlayableLine(Engine::Format(item.line, node.NodeID))};
        EXPECT_EQ(item.error ? log.Errors() : log.Warnings(), expected);
        EXPECT_EQ(Source(), nullptr);
        // The cases share one log, and the next one compares the whole list, so this case's line
        // has to go first.
        log.Clear();
    }
}

// A clip with no sound fails while the track is converted, so it never becomes a playable. The
// error names it, and the clip linked after it takes its relative start as if the silent one were
// not there.
TEST_F(BindAudioPlayableTest, AClipWithoutSoundIsLeftOutWhenTheRunIsBuiltAndLaterClipsAreTimedWithoutIt)
{
    for (const DurationUse use : {DurationUse::Fixed, DurationUse::ClipLength})
    {
        SCOPED_TRACE(use == DurationUse::Fixed ? "fixed duration" : "clip length");
        SequenceGraph& graph = NewSequence();
        TrackNode& track = AddTrack(graph);
        BindAudioClipNode& silent = AddAudio<BindAudioClipNode>(track, 1, use, 5);
        BindAudioClipNode& after = AddAudio<BindAudioClipNode>(silent, 0.5f, DurationUse::Fixed, 2);
        // The silent clip starts at 1 s, so a start counted from it could not be as early as the
        // 0.5 s expected below.
        after.SetStartTimeUse(Tarn::Corvale::Sequencer::Data::TimeUse::RelativeToPrevious);
        after.SetClip(&blip);

        // Built directly from the track, without a player, so the list of playables can be
        // inspected before anything runs.
        const Tarn::Corvale::Sequencer::TrackPlayable built(&track);
        ASSERT_EQ(built.Clips().size(), 1u);
        EXPECT_EQ(&built.Clips()[0]->Source(), &after);
        EXPECT_FLOAT_EQ(built.Clips()[0]->StartTime(), 0.5f) << "timed from the track's start";
        const auto errors = log.Errors();
        // An assertion and not an expectation, because the next check reads the first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], PlayableLine(Engine::Format("Clip Track:{0} threw an Exception converting to Playable",
                                                         silent.NodeID)));
        log.Clear();
    }
}

} // namespace
