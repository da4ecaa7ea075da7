/*
 * Plays typewriter clips in frames of 1/16 s and compares the bound widget's text as time goes on,
 * then checks the key sounds that go with the typing. The first fixture binds a sign with a text
 * widget; its expected frames stand in TypedFrames, which the looping test reuses. The second
 * opens a test project for its audio assets and counts the sources playing under the bound object.
 */
#include "SequencerFixture.h"
#include "support/FrameTimes.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "platform/world/ObjectTemplate.h"
#include "presentation/AudioBank.h"
#include "sequencer/TypewriterNode.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

using namespace SequencerTests;
using Tarn::Corvale::Data::Entities::Binder;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Sequencer::Data::TypewriterNode;
using Strings = std::vector<std::string>;

namespace
{

// "Hi" and a grinning face, which takes two UTF-16 units.
constexpr const char* TypedText = "Hi\xF0\x9F\x98\x80";
// The clip counts UTF-16 units, so this one character takes two steps to type, and "Hi" with it
// makes 4 units, not 3.
constexpr const char* Face = "\xF0\x9F\x98\x80";

class TypewriterPlayableTest : public SequencerFixture
{
protected:
    TypewriterPlayableTest() : player(MakePlayer()), sign(MakeBoundObject("Sign", entity))
    {
        text = &sign.AddComponent<Engine::Text>();
        text->SetText("Welcome");
        RecordHooks(player);
    }

    // Two frames of 1/16 s per unit, cursor phases of 0.25 s, 0.25 s of delay: the clip is 0.75 s long.
    TypewriterNode& AddTypewriter(Tarn::Plotweaver::VignetteData::VignetteNode& after, float start = 0)
    {
        auto& node = Link<TypewriterNode>(after, "Typewriter");
        node.Binder() = Binder(entity);
        node.SetStartTime(start);
        node.SetText(TypedText);
        node.SetCharacterDuration(0.125f);
        node.SetDelayDuration(0.25f);
        return node;
    }

    // The widget's text after Play and after each of `frames` frames.
    Strings Shown(int frames)
    {
        // The first entry is read before any step, so n frames give n + 1 entries: Shown(13)
        // matches the 14 of TypedFrames.
        Strings shown{text->GetText()};
        for (int i = 0; i < frames; ++i)
        {
            Step(1, Testing::SequencerFrame);
            shown.push_back(text->GetText());
        }
        return shown;
    }

    SequencePlayer& player;
    Entity* entity = nullptr;
    // Must stay declared after entity. Members are initialised in declaration order and
    // MakeBoundObject sets entity while sign is initialised; with the order turned round, the
    // nullptr initialiser of entity would run afterwards and wipe that pointer.
    Engine::SceneObject& sign;
    Engine::Text* text = nullptr;
};

// Entry i is time i/16. The units due are i/2 and the cursor phase is i/4, both rounded down, and
// the cursor shows in even phases. Entry 2 has one unit in phase 0, so "H_"; entry 4 has two in
// phase 1, so "Hi"; entry 6 has three, but half of a character is not shown, so the face waits
// until entry 8.
const Strings TypedFrames{"_",
                          "_",
                          "H_",
                          "H_",
                          "Hi",
                          "Hi",
                          "Hi", // the face's first unit is due
                          "Hi",
                          std::string("Hi") + Face + "_", // both units are due
                          std::string("Hi") + Face + "_",
                          std::string("Hi") + Face + "_",
                          std::string("Hi") + Face + "_",
                          std::string("Hi") + Face,  // 0.75: cursor phase 3
                          std::string("Hi") + Face}; // finished: the whole text

TEST_F(TypewriterPlayableTest, EachFrameShowsTheUnitsDueAndTheCursorInItsShownPhases)
{
    SequenceGraph& graph = NewSequence();
    TypewriterNode& node = AddTypewriter(AddTrack(graph));
    EXPECT_EQ(node.Duration(), 0.75f) << "4 units of 0.125 s and the delay";
    player.Play(&graph);
    EXPECT_EQ(Shown(13), TypedFrames);
    EXPECT_EQ(calls.Take(), (Strings{"Started", "Finished", "Closed"}));
}

TEST_F(TypewriterPlayableTest, ALoopingSequenceTypesTheTextAgainOnEveryPass)
{
    SequenceGraph& graph = NewSequence();
    AddTypewriter(AddTrack(graph));
    player.Play(&graph, true);
    Step(12, Testing::SequencerFrame); // the first pass, up to 0.75 s
    Step(1, Testing::SequencerFrame);  // past its end: the whole text; the sequence loops
    EXPECT_EQ(text->GetText(), std::string("Hi") + Face);
    Strings second = Shown(12);
    // Drops the text read before the first step, which is still the whole text of the first pass.
    // Entry 0 of TypedFrames is left out too: the loop starts over within the finishing frame, so
    // the first frame stepped after it already matches entry 1.
    second.erase(second.begin());
    EXPECT_EQ(second, Strings(TypedFrames.begin() + 1, TypedFrames.begin() + 13))
        << "the second pass shows what is due at each frame";
    player.Stop();
}

TEST_F(TypewriterPlayableTest, AppendingFollowsTheEarlierTextAndStoppingShowsTheWholeTextAtOnce)
{
    SequenceGraph& graph = NewSequence();
    TypewriterNode& node = AddTypewriter(AddTrack(graph));
    node.SetReplace(false);
    node.SetCursor(false);
    player.Play(&graph);
    // 0.125 s makes one unit due, so one letter follows the earlier text.
    Step(2, Testing::SequencerFrame);
    EXPECT_EQ(text->GetText(), "WelcomeH");
    player.Stop();
    EXPECT_EQ(text->GetText(), std::string("WelcomeHi") + Face);
}

TEST_F(TypewriterPlayableTest, DurationsOfZeroTypeEverythingAtOnceAndKeepTheCursorShown)
{
    SequenceGraph& graph = NewSequence();
    TypewriterNode& node = AddTypewriter(AddTrack(graph));
    node.SetCharacterDuration(0);
    node.SetCursorBlinkDuration(0);
    node.SetDelayDuration(0.5f);
    player.Play(&graph);
    // Nine equal entries: one after Play and eight up to 0.5 s, the clip's whole length, which
    // comes from the delay alone. With a blink duration of 0 the cursor has no hidden phase and
    // goes only in the next frame, past the end.
    EXPECT_EQ(Shown(8), Strings(9, std::string("Hi") + Face + "_"));
    Step(1, Testing::SequencerFrame);
    EXPECT_EQ(text->GetText(), std::string("Hi") + Face);
    EXPECT_EQ(log.Errors(), Strings{});
}

TEST_F(TypewriterPlayableTest, ATargetWithoutATextWidgetIsReportedOnceAndTheClipFinishes)
{
    Entity* bare = nullptr;
    MakeBoundObject("Bare", bare);
    SequenceGraph& graph = NewSequence();
    TypewriterNode& node = AddTypewriter(AddTrack(graph));
    node.Binder() = Binder(bare);
    player.Play(&graph);
    Step(20, Testing::SequencerFrame);
    ExpectReportedOnceAndTheRunFinished(node);
}

} // namespace

namespace
{

// Key sounds come from the pool of a source template of the presentation test project.
class TypewriterKeySoundsTest : public SequencerFixture
{
protected:
    // Loading sits here and not in a constructor because ASSERT macros return from the function,
    // which a constructor does not allow. A failed ASSERT here also keeps the test body from
    // running.
    void SetUp() override
    {
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "presentation-audio");
        ASSERT_NE(project, nullptr);
        ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene"), nullptr);
        auto* blip =
            dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Resources/Pools/Blip.template"));
        // Null for a missing asset and for one of another type alike, since dynamic_cast gives
        // null in both cases.
        ASSERT_NE(blip, nullptr);
        sourceTemplate = blip->GetComponent<Engine::AudioSource>();
        bank = dynamic_cast<Tarn::Corvale::Audio::AudioBank*>(
            project->Assets().LoadAtPath("Assets/Resources/Audio/Steps.asset"));
        ASSERT_NE(bank, nullptr);
        player = &MakePlayer();
        desk = &MakeBoundObject("Desk", entity);
        desk->AddComponent<Engine::Text>();
    }

    int PlayingSourcesOnTheDesk() const
    {
        int playing = 0;
        for (const Engine::AudioSource* source : desk->GetComponentsInChildren<Engine::AudioSource>())
            playing += source->IsPlaying() ? 1 : 0;
        return playing;
    }

    std::unique_ptr<Engine::Project> project;
    Engine::AudioSource* sourceTemplate = nullptr;
    Tarn::Corvale::Audio::AudioBank* bank = nullptr;
    SequencePlayer* player = nullptr;
    Entity* entity = nullptr;
    Engine::SceneObject* desk = nullptr;
};

TEST_F(TypewriterKeySoundsTest, EveryNewlyDueCharacterPlaysAKeySoundAndSpentSourcesGoBack)
{
    SequenceGraph& graph = NewSequence();
    auto& node = Link<TypewriterNode>(AddTrack(graph), "Typewriter");
    node.Binder() = Binder(entity);
    node.SetText("abc");
    node.SetCharacterDuration(0.125f);
    node.SetSourceTemplate(sourceTemplate);
    node.SetSounds(bank);
    player->Play(&graph);
    EXPECT_EQ(PlayingSourcesOnTheDesk(), 0) << "nothing is due at the start";
    Step(2, Testing::SequencerFrame); // 0.125: the first character
    EXPECT_EQ(PlayingSourcesOnTheDesk(), 1);
    const int before = PlayingSourcesOnTheDesk();
    // One long frame makes characters 2 and 3 due together. The first sound may have ended by
    // then, so the count is held between 2 and before + 2 instead of being one exact value.
    Step(1, 0.25); // 0.375: two characters due in one frame
    EXPECT_GE(PlayingSourcesOnTheDesk(), 2) << "two overlapping sounds start in that frame";
    EXPECT_LE(PlayingSourcesOnTheDesk(), before + 2);
    Step(160, Testing::SequencerFrame); // 10 s: longer than any of the bank's sounds
    // Counts sources whether they play or not, unlike the helper, so zero means that they left the
    // desk and did not merely fall silent.
    EXPECT_EQ(desk->GetComponentsInChildren<Engine::AudioSource>().size(), 0u) << "every source went back to its pool";
    EXPECT_EQ(desk->GetComponent<Engine::Text>()->GetText(), "abc");
    EXPECT_EQ(log.Errors(), Strings{});
}

} // namespace
