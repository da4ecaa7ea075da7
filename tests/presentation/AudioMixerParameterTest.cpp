/*
 * Checks an asset that names one parameter of an audio mixer and reads, writes and clears it
 * there. The first test follows a value through to the mixer and back to its snapshot. The second
 * covers targets that cannot work: each call then logs a message, a read gives 0, and the mixer
 * keeps its values.
 */
#include "presentation/PresentationFixture.h"

#include "presentation/AudioMixerParameter.h"

#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

namespace PresentationTests
{

using Tarn::Corvale::Audio::AudioMixerParameter;

using AudioMixerParameterTest = PresentationFixture;

TEST_F(AudioMixerParameterTest, ReadsAndWritesPassValuesThroughAndClearHandsBackToTheSnapshot)
{
    AudioMixerParameter& music = Load<AudioMixerParameter>("Audio/MusicVolume");
    EXPECT_EQ(music.Parameter(), "MusicVolume");
    EXPECT_TRUE(music.DecibleScale()) << "decibels unless the asset says otherwise";
    EXPECT_FALSE(Load<AudioMixerParameter>("Audio/Cutoff").DecibleScale());

    // The mixer's snapshot holds -6, which is also what comes back after the clear below.
    EXPECT_FLOAT_EQ(music.Get(), -6.0f);
    music.Set(-80.0f);
    EXPECT_FLOAT_EQ(music.Get(), -80.0f) << "values pass unchanged";
    music.Clear();
    EXPECT_FLOAT_EQ(music.Get(), -6.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioMixerParameterTest, UnsetOrUnknownParametersLogAndLeaveTheMixerAlone)
{
    Engine::AudioMixer& mixer = Load<Engine::AudioMixer>("Audio/Mixer");
    AudioMixerParameter& empty = Load<AudioMixerParameter>("Audio/Unset");
    AudioMixerParameter noMixer;
    noMixer.SetTarget(nullptr, "MusicVolume");
    AudioMixerParameter unknown;
    // The mixer is valid but has no parameter of this name, so this case gets past the check for
    // unset targets and fails at the lookup.
    unknown.SetTarget(&mixer, "Cutoff");

    for (AudioMixerParameter* parameter : {&empty, &noMixer})
    {
        SCOPED_TRACE(parameter == &empty ? "empty name" : "no mixer");
        // The list is compared as a whole, so messages of the previous round must not remain in
        // it.
        log.Clear();
        parameter->Set(3);
        EXPECT_FLOAT_EQ(parameter->Get(), 0.0f);
        parameter->Clear();
        EXPECT_EQ(
            log.Errors(),
            (std::vector<std::string>{
                "[Tarn.Corvale.Audio.AudioMixerParameter]: Mixer or parameter is unset. Cannot set parameter.",
                "[Tarn.Corvale.Audio.AudioMixerParameter]: Mixer or parameter is unset. Cannot get parameter.",
                "[Tarn.Corvale.Audio.AudioMixerParameter]: Mixer or parameter is unset. Cannot clear parameter."}));
        EXPECT_EQ(log.Lines().back().Context, parameter);
    }

    log.Clear();
    unknown.Set(3);
    EXPECT_FLOAT_EQ(unknown.Get(), 0.0f);
    unknown.Clear();
    const std::string warning = "[Tarn.Corvale.Audio.AudioMixerParameter]: Parameter Cutoff not found in Mixer Main";
    // An unknown name is logged as a warning and an unset target as an error. Set, get and clear
    // add one line each.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{warning, warning, warning}));
    EXPECT_EQ(log.Lines().back().Context, &unknown);

    // Starting from 0 makes sure that the -6 really was read from the mixer.
    float music = 0;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, -6.0f) << "nothing reached the mixer";
}

} // namespace PresentationTests
