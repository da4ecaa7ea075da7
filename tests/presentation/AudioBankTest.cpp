/*
 * Checks how a bank of clips with nested banks turns a location or a random sample into one clip
 * with a volume and a pitch. A tree is treated as one flat list, a bank's own clips first and then
 * those of its nested banks, and the variations met on the way down multiply. Most tests build
 * small trees in memory through the fixture's helpers; the last loads banks from files, including
 * some that contain themselves or have empty entries.
 */
#include "presentation/PresentationFixture.h"

#include "presentation/AudioBank.h"
#include "presentation/AudioVariation.h"

#include "app/CorvaleRandom.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Curve.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace PresentationTests
{

using Tarn::Corvale::Audio::AudioBank;
using Tarn::Corvale::Audio::AudioVariation;

// Builds clips, banks and variations and keeps them alive for the length of a test. The helpers
// return references into heap objects, which stay valid when the vectors grow, so a nested bank
// can be made first and passed to its outer one.
class AudioBankTest : public PresentationFixture
{
protected:
    Engine::AudioClip& Clip(const char* name, float length)
    {
        clips.push_back(std::make_unique<Engine::AudioClip>(name, length));
        return *clips.back();
    }
    // Without a variation the bank leaves volume and pitch at 1. Nested banks are passed by
    // reference handle, and their ownership stays with the fixture.
    AudioBank& Bank(const char* name, std::vector<Engine::Ref<Engine::AudioClip>> own,
                    std::vector<Engine::Ref<AudioBank>> nested = {}, AudioVariation* variation = nullptr)
    {
        banks.push_back(std::make_unique<AudioBank>());
        AudioBank& bank = *banks.back();
        bank.SetName(name);
        bank.SetSubClips(std::move(own));
        bank.SetSubBanks(std::move(nested));
        bank.SetVariation(variation);
        return bank;
    }
    // Volume = 1 + sample, pitch = 2 - sample.
    AudioVariation& Variation()
    {
        variations.push_back(std::make_unique<AudioVariation>());
        variations.back()->SetCurves(Engine::AnimationCurve::Linear(0, 1, 1, 2),
                                     Engine::AnimationCurve::Linear(0, 2, 1, 1));
        return *variations.back();
    }
    // Turns a result without a clip into a readable name, so that empty results can stand in the
    // same tables as real ones.
    static std::string ClipName(const AudioBank::AudioBankResult& result)
    {
        return result.Clip ? result.Clip->Name() : "none";
    }

    std::vector<std::unique_ptr<Engine::AudioClip>> clips;
    std::vector<std::unique_ptr<AudioBank>> banks;
    std::vector<std::unique_ptr<AudioVariation>> variations;
};

TEST_F(AudioBankTest, NestedClipsFollowTheOwnOnesAndNestedVariationsMultiply)
{
    AudioVariation& outer = Variation();
    AudioVariation& inner = Variation();
    AudioBank& creaks = Bank("Creaks", {&Clip("Creak1", 1), &Clip("Creak2", 4)}, {}, &inner);
    AudioBank& steps = Bank("Steps", {&Clip("A", 1), &Clip("B", 2), &Clip("C", 3)}, {&creaks}, &outer);
    // Three own clips and two nested ones make 5. The longest, Creak2 with 4 s, lies in the nested
    // bank, so the duration has to look through the whole tree.
    ASSERT_EQ(steps.Length(), 5);
    EXPECT_FLOAT_EQ(steps.LongestDuration(), 4.0f);

    const char* expected[] = {"A", "B", "C", "Creak1", "Creak2", "none"};
    for (int location = 0; location <= 5; ++location)
    {
        // Locations 0 to 2 are the bank's own clips and 3 and 4 the nested ones. Location 5 is one
        // past the end: it gives no clip but still gets the outer variation.
        SCOPED_TRACE(location);
        const AudioBank::AudioBankResult result = steps.GetResult(location, 0.0f, 0.5f, 0.25f);
        EXPECT_EQ(ClipName(result), expected[location]);
        const bool nested = location == 3 || location == 4;
        // The volume sample 0.5 gives 1.5 per variation, so a nested clip gets 1.5 * 1.5 = 2.25.
        // The pitch sample 0.25 gives 1.75, or 3.0625 when nested.
        EXPECT_FLOAT_EQ(result.Volume, nested ? 1.5f * 1.5f : 1.5f);
        EXPECT_FLOAT_EQ(result.Pitch, nested ? 1.75f * 1.75f : 1.75f);
    }
    EXPECT_EQ(ClipName(steps.GetResult(-1, 0.0f, 0.5f, 0.25f)), "none");

    const AudioBank::AudioBankResult plain = Bank("Plain", {&Clip("D", 1)}).GetResult(0.0f, 0.9f, 0.1f);
    EXPECT_FLOAT_EQ(plain.Volume, 1.0f) << "no variation";
    EXPECT_FLOAT_EQ(plain.Pitch, 1.0f);
}

TEST_F(AudioBankTest, RollsMapTheClipSampleOntoTheWholeTreeWithOneTakingTheLastClip)
{
    AudioBank& steps = Bank("Steps", {&Clip("A", 1), &Clip("B", 1)}, {&Bank("Inner", {&Clip("C", 1)})});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With three clips in the tree the sample is scaled by 3: 0.33 gives 0.99 and stays on A, 0.34
    // gives 1.02 and moves to B, 0.67 gives 2.01 and reaches C. A sample of 1 would land on slot
    // 3, past the end, so it takes the last clip. Samples above the range also end on the last
    // clip, while negative ones and NaN end on the first.
    const std::pair<float, const char*> rolls[] = {{0.0f, "A"},  {0.33f, "A"},   {0.34f, "B"},
                                                   {0.67f, "C"}, {0.9999f, "C"}, {1.0f, "C"},
                                                   {1.5f, "C"},  {-0.5f, "A"},   {nan, "A"}};
    for (const auto& [sample, clip] : rolls)
    {
        SCOPED_TRACE(sample);
        EXPECT_EQ(ClipName(steps.GetResult(sample, 0.5f, 0.5f)), clip);
    }

    AudioVariation& variation = Variation();
    AudioBank& empty = Bank("Empty", {}, {}, &variation);
    // There is no clip to choose, yet the samples still pass through the curves: volume 1 + 1 = 2
    // and pitch 2 - 0 = 2.
    const AudioBank::AudioBankResult nothing = empty.GetResult(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(ClipName(nothing), "none");
    EXPECT_FLOAT_EQ(nothing.Volume, 2.0f) << "the variation still shapes an empty roll";
    EXPECT_FLOAT_EQ(nothing.Pitch, 2.0f);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_FLOAT_EQ(empty.LongestDuration(), 0.0f);
}

TEST_F(AudioBankTest, SeededRollsPickEveryClipOfTheTreeAboutEquallyOften)
{
    AudioBank& bank = Bank("Steps", {&Clip("A", 1), &Clip("B", 1), &Clip("C", 1)},
                           {&Bank("Inner", {&Clip("D", 1), &Clip("E", 1)})}, &Variation());
    // The draws go into named locals because C++ does not fix the order in which function
    // arguments are evaluated. This way the first draw is the clip, the second the volume and the
    // third the pitch.
    auto roll = [&bank]
    {
        const float clip = Tarn::Corvale::CorvaleRandom::Random();
        const float volume = Tarn::Corvale::CorvaleRandom::Random();
        const float pitch = Tarn::Corvale::CorvaleRandom::Random();
        return bank.GetResult(clip, volume, pitch);
    };
    Engine::Random::InitState(1234);
    std::vector<std::string> first;
    std::map<std::string, int> counts;
    const int rolls = 5000;
    for (int i = 0; i < rolls; ++i)
    {
        const AudioBank::AudioBankResult result = roll();
        // The first 20 names are kept for comparison with a second run from the same seed.
        if (i < 20)
            first.push_back(ClipName(result));
        ++counts[ClipName(result)];
        ASSERT_GE(result.Volume, 1.0f);
        // One variation gives at most 2, and a clip of the inner bank passes through two of them,
        // so 4 is the upper limit.
        ASSERT_LE(result.Volume, 4.0f);
    }
    EXPECT_EQ(counts.count("none"), 0u);
    ASSERT_EQ(counts.size(), 5u);
    for (const auto& [clip, count] : counts)
    {
        SCOPED_TRACE(clip);
        // Five clips share 5000 rolls, so each is expected 1000 times, give or take 200. Choosing
        // a nested bank as if it were one clip would give D and E only about 625 each.
        EXPECT_NEAR(count, rolls / 5, rolls / 25);
    }

    // Setting the seed again restarts the sequence, so the same clips must come up in the same
    // order.
    Engine::Random::InitState(1234);
    for (const std::string& expected : first)
        EXPECT_EQ(ClipName(roll()), expected) << "a seed repeats its rolls";
}

TEST_F(AudioBankTest, DurationsAndCountsAreCachedUntilTheBankIsEdited)
{
    Engine::AudioClip& growing = Clip("Growing", 2);
    AudioBank& bank = Bank("Bank", {&growing, &Clip("Short", 0.5f)});
    EXPECT_FLOAT_EQ(bank.LongestDuration(), 2.0f);
    // The clip changes behind the bank's back, so the bank goes on reporting 2 s until its caches
    // are cleared.
    growing.SetLength(5);
    EXPECT_FLOAT_EQ(bank.LongestDuration(), 2.0f) << "cached";
    bank.ClearCaches();
    EXPECT_FLOAT_EQ(bank.LongestDuration(), 5.0f);

    // Replacing the clips drops the cached values by itself; no call to clear them is needed here.
    bank.SetSubClips({&Clip("Only", 1)});
    EXPECT_EQ(bank.Length(), 1);
    EXPECT_FLOAT_EQ(bank.LongestDuration(), 1.0f);
}

TEST_F(AudioBankTest, SetupAudioSourceAppliesTheRoll)
{
    Engine::AudioSource& source = Create("Speaker").AddComponent<Engine::AudioSource>();
    AudioBank::AudioBankResult result{&Clip("A", 1), 0.5f, 1.5f};
    result.SetupAudioSource(source);
    // The clip, the volume and the pitch all have to reach the source, and the last two differ
    // from 1 so that a skipped assignment would show.
    EXPECT_EQ(source.Clip(), result.Clip.Get());
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.5f);
}

TEST_F(AudioBankTest, BanksLoadFromFilesAndBrokenNestingIsReportedByFileWithoutLoopingOrCrashing)
{
    AudioBank& steps = Load<AudioBank>("Audio/Steps");
    EXPECT_EQ(steps.Length(), 5);
    EXPECT_FLOAT_EQ(steps.LongestDuration(), 2.0f);
    // Location 4 is the last of the five clips. The curves now come from the files: a volume
    // sample of 1 gives 2.0 and a pitch sample of 0 gives 0.5.
    const AudioBank::AudioBankResult creak = steps.GetResult(4, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(ClipName(creak), "Creak2");
    EXPECT_FLOAT_EQ(creak.Volume, 2.0f);
    EXPECT_FLOAT_EQ(creak.Pitch, 0.5f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    AudioBank& echo = Load<AudioBank>("Audio/Echo");     // Echo > Loop > Echo
    AudioBank& mirror = Load<AudioBank>("Audio/Mirror"); // Mirror > Mirror
    AudioBank& holes = Load<AudioBank>("Audio/Holes");
    // The errors are copied once all three banks are loaded and before any of them is rolled, so
    // the messages checked below come from loading.
    const auto errors = log.Errors();
    const std::string prefix = "[Tarn.Corvale.Audio.AudioBank]: Assets/Resources/Audio/";
    // Each message has to appear exactly once. The cycle is reported from both of its ends, each
    // time with the path as seen from the bank named in the message.
    for (const std::string& expected :
         {prefix + "Echo.asset: the audio bank 'Echo' contains itself (Echo > Loop > Echo); the repeat adds no clips "
                   "when it plays.",
          prefix + "Loop.asset: the audio bank 'Loop' contains itself (Loop > Echo > Loop); the repeat adds no clips "
                   "when it plays.",
          prefix + "Mirror.asset: the audio bank 'Mirror' contains itself (Mirror > Mirror); the repeat adds no clips "
                   "when it plays.",
          prefix + "Holes.asset: _subClips[0] of the audio bank 'Holes' is empty.",
          prefix + "Holes.asset: _subBanks[0] of the audio bank 'Holes' is empty."})
        EXPECT_EQ(std::count(errors.begin(), errors.end(), expected), 1) << expected;

    // Echo holds Step1, then Loop's Creak1, then Loop's Creaks (Creak1, Creak2); the way back to
    // Echo adds nothing. Both ends of the cycle agree on what they hold.
    EXPECT_EQ(echo.Length(), 4);
    AudioBank& loop = *echo.SubBanks()[0];
    // Loop holds its own Creak1, then Echo's Step1, then Creak1 and Creak2 from Creaks, which is
    // again 4.
    EXPECT_EQ(loop.Length(), 4);
    EXPECT_FLOAT_EQ(echo.LongestDuration(), 2.0f);
    EXPECT_FLOAT_EQ(loop.LongestDuration(), 2.0f);
    const char* expected[] = {"Step1", "Creak1", "Creak1", "Creak2", "none"};
    for (int location = 0; location <= 4; ++location)
        EXPECT_EQ(ClipName(echo.GetResult(location, 0.0f, 0.0f, 0.0f)), expected[location]) << location;
    EXPECT_EQ(ClipName(loop.GetResult(1, 0.0f, 0.0f, 0.0f)), "Step1") << "Loop holds Echo's own clip";

    // Its only content is itself, which adds nothing, so the bank behaves like an empty one.
    EXPECT_EQ(mirror.Length(), 0);
    EXPECT_EQ(ClipName(mirror.GetResult(1.0f, 0.0f, 0.0f)), "none");
    EXPECT_FLOAT_EQ(mirror.LongestDuration(), 0.0f);

    // The empty clip keeps location 0, so Step2 stays at location 1. The empty bank entry adds no
    // slots.
    EXPECT_EQ(holes.Length(), 2) << "an empty clip entry still takes its slot";
    EXPECT_EQ(ClipName(holes.GetResult(0, 0.0f, 0.0f, 0.0f)), "none");
    EXPECT_EQ(ClipName(holes.GetResult(1, 0.0f, 0.0f, 0.0f)), "Step2");
    EXPECT_FLOAT_EQ(holes.LongestDuration(), 0.5f);
}

} // namespace PresentationTests
