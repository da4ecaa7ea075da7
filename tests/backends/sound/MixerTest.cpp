// The mixer on a rendered sine clip: levels, onsets and ends to the sample, through the playback
// controls of the audio source and the levels of its mixer group.

#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include "backends/sound/Mixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// The clip is written at the mixer's own rate, so at pitch 1 a sample's index in the output is its
// time in seconds times Rate.
constexpr int Rate = Engine::Sound::Mixer::DefaultRate;
// The RMS of a sine is its amplitude over the square root of 2, so the clip at full level measures
// about 0.354.
constexpr float Amplitude = 0.5f;

// Writes a one-second clip to a folder of its own, plays it through a real mixer and measures the
// rendered samples. Mix() reads the audio clock but does not step the world, so a test that wants
// later sound has to ask for a longer stretch and look at its end.
class MixerTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("corvale-mixer-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // One second of a 440 Hz sine at half scale, in stereo.
        std::string error;
        auto writer = Engine::Sound::WavWriter::Create(folder_ / "sine.wav", Rate, error);
        ASSERT_NE(writer, nullptr) << error;
        std::vector<float> samples;
        // Each value is inserted twice, once for each channel, so the two sides are equal and any
        // difference in the output comes from the mixer.
        for (int n = 0; n < Rate; ++n)
            samples.insert(samples.end(), 2, Amplitude * std::sin(2.0f * 3.14159265f * 440.0f * n / Rate));
        ASSERT_TRUE(writer->Write(samples));
        // The writer is destroyed before the mixer is made, so the file is finished by the time it
        // is read.
        writer.reset();
        clip_.SetLength(1);
        clip_.SetFilePath("sine.wav");
        source = &Create("Speaker").AddComponent<Engine::AudioSource>();
        source->SetClip(&clip_);
        mixer_ = std::make_unique<Engine::Sound::Mixer>(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // One channel (0 left, 1 right) of `seconds` of sound from the audio clock's time now.
    std::vector<float> Mix(double seconds, std::size_t channel = 0)
    {
        std::vector<float> stereo;
        // The start is rounded to the nearest sample, since a clock time that falls just under a
        // whole sample would otherwise begin one sample early.
        mixer_->Render(world, std::llround(world.Clock().audioTime * Rate), static_cast<int>(seconds * Rate), stereo);
        std::vector<float> side;
        for (std::size_t i = channel; i < stereo.size(); i += 2)
            side.push_back(stereo[i]);
        return side;
    }

    // Level of the samples from `from` up to but not including `to`. The range must lie within the
    // samples and must not be empty, or the division is by zero.
    static float Rms(const std::vector<float>& samples, std::size_t from, std::size_t to)
    {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i)
            sum += samples[i] * samples[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
    }

    // The first and one past the last sample that is not silent; {-1, -1} for silence.
    static std::pair<long, long> Sounding(const std::vector<float>& samples)
    {
        long first = -1, last = -1;
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i]) > 1e-4f)
            {
                if (first < 0)
                    first = static_cast<long>(i);
                last = static_cast<long>(i) + 1;
            }
        return {first, last};
    }

    Engine::AudioSource* source = nullptr;
    std::filesystem::path folder_;
    Engine::AudioClip clip_;
    std::unique_ptr<Engine::Sound::Mixer> mixer_;
};

TEST_F(MixerTest, APlayedClipSoundsAtItsVolumeFromItsStartToItsEnd)
{
    Step();
    source->SetVolume(0.5f);
    source->Play();
    const auto sound = Mix(1.5);
    const auto [first, last] = Sounding(sound);
    EXPECT_LE(first, 1) << "a sine starts at zero";
    // The clip's last samples lie near zero too: it ends within a few samples of one second.
    EXPECT_NEAR(last, Rate, 40);
    // One second holds 440 whole cycles, so the RMS has no part cycle to distort it: 0.5 * 0.5 /
    // 1.414 is about 0.177. The half-second windows of the other tests hold 220.
    EXPECT_NEAR(Rms(sound, 0, Rate), 0.5f * Amplitude / std::sqrt(2.0f), 0.002f);
}

TEST_F(MixerTest, ScheduledStartsPitchLoopsAndPausesAreExactToTheSample)
{
    Step();
    const double now = world.Clock().audioTime;
    // Mix() starts at this same `now`, so a quarter of a second is Rate / 4 samples into the
    // result.
    source->PlayScheduled(now + 0.25);
    auto sound = Mix(0.5);
    EXPECT_EQ(Sounding(sound).first, Rate / 4 + 1) << "sample 0 of the sine is 0";

    source->Stop();
    source->SetPitch(2);
    source->Play();
    sound = Mix(1);
    EXPECT_NEAR(Sounding(sound).second, Rate / 2, 40) << "twice as fast, half as long";

    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    sound = Mix(2.5);
    // Measures from 2 s to 2.5 s, well past the clip's single second; without the loop this
    // stretch would be silent.
    EXPECT_NEAR(Rms(sound, Rate * 2, Rate * 5 / 2), Amplitude / std::sqrt(2.0f), 0.002f) << "still looping";

    source->Pause();
    EXPECT_EQ(Sounding(Mix(0.5)).first, -1);
}

TEST_F(MixerTest, GroupAndMasterLevelsInDecibelsScaleTheSound)
{
    Engine::AudioMixer mixer;
    mixer.ExposeParameter("MusicVolume", -6);
    // Nothing here but the names links the parameters to what they control: MusicVolume to the
    // group called Music, MasterVolume to the whole mixer. Rename them together.
    mixer.ExposeParameter("MasterVolume", 0);
    Engine::AudioMixerGroup music;
    music.SetName("Music");
    music.SetMixer(&mixer);
    source->SetOutputGroup(&music);
    source->Play();
    const float full = Amplitude / std::sqrt(2.0f);
    // The gain is 10^(dB / 20), and group and master multiply: -6 dB gives 0.5012, and -6 with -6
    // makes -12 dB, or 0.2512. At -80 dB the gain is 0.0001, which is zero within the tolerance.
    for (const auto& [group, master, gain] :
         {std::tuple{-6.0f, 0.0f, 0.5012f}, std::tuple{-6.0f, -6.0f, 0.2512f}, std::tuple{0.0f, -80.0f, 0.0f}})
    {
        mixer.SetFloat("MusicVolume", group);
        mixer.SetFloat("MasterVolume", master);
        EXPECT_NEAR(Rms(Mix(0.5), 0, Rate / 2), full * gain, 0.002f) << group << " dB, master " << master << " dB";
    }
}

TEST_F(MixerTest, ASpatialSourceFallsWithItsDistanceFromTheListenerAndLeansToItsSide)
{
    using Engine::AudioRolloffMode;
    auto& ears = Create("Ears").AddComponent<Engine::AudioListener>();
    // Looping keeps the source sounding however many cases are rendered.
    source->SetLoop(true);
    source->Play();
    struct Case
    {
        const char* what;
        float blend;
        AudioRolloffMode rolloff;
        Engine::Vector3 at;
        float listenerYaw;
        float left, right;
    };
    // Left and right are shares of the full level. Logarithmic is the minimum distance, 1, over
    // the distance: 1/4 = 0.25 at 4. Linear at 6 of 11 gives (11 - 6) / (11 - 1) = 0.5. Half
    // spatial mixes 1 and 0.25 evenly into 0.625. At 2 to one side the level is 0.5, all in the
    // ear on that side, until a yaw of 90 puts the source straight ahead.
    const Case cases[] = {
        {"2D far away", 0, AudioRolloffMode::Logarithmic, {0, 0, 8}, 0, 1, 1},
        {"at the minimum distance", 1, AudioRolloffMode::Logarithmic, {0, 0, 1}, 0, 1, 1},
        {"four times as far", 1, AudioRolloffMode::Logarithmic, {0, 0, 4}, 0, 0.25f, 0.25f},
        {"past the maximum distance", 1, AudioRolloffMode::Logarithmic, {0, 0, 1000}, 0, 0.002f, 0.002f},
        {"half way to the maximum, linear", 1, AudioRolloffMode::Linear, {0, 0, 6}, 0, 0.5f, 0.5f},
        {"half spatial", 0.5f, AudioRolloffMode::Logarithmic, {0, 0, 4}, 0, 0.625f, 0.625f},
        {"to the right", 1, AudioRolloffMode::Logarithmic, {2, 0, 0}, 0, 0, 0.5f},
        {"to the left", 1, AudioRolloffMode::Logarithmic, {-2, 0, 0}, 0, 0.5f, 0},
        {"ahead of a listener turned to it", 1, AudioRolloffMode::Logarithmic, {2, 0, 0}, 90, 0.5f, 0.5f},
    };
    const float full = Amplitude / std::sqrt(2.0f);
    for (const Case& run : cases)
    {
        SCOPED_TRACE(run.what);
        source->SetSpatialBlend(run.blend);
        source->SetRolloffMode(run.rolloff);
        // 11 puts the linear case's distance of 6 midway from the minimum of 1. With 500 the
        // logarithmic fall stops at 1/500 = 0.002, so a source at 1000 is no fainter than that.
        source->SetMaxDistance(run.rolloff == AudioRolloffMode::Linear ? 11.0f : 500.0f);
        source->GetTransform().SetPosition(run.at);
        ears.GetTransform().SetEulerAngles({0, run.listenerYaw, 0});
        // Within 1 % of each level, so that the faint one past the maximum distance counts too.
        EXPECT_NEAR(Rms(Mix(0.5, 0), 0, Rate / 2) / full, run.left, 0.01f * run.left + 1e-4f);
        // The fixed 1e-4 is for the cases that expect 0, where 1 % of the level would leave no
        // tolerance at all.
        EXPECT_NEAR(Rms(Mix(0.5, 1), 0, Rate / 2) / full, run.right, 0.01f * run.right + 1e-4f);
    }
    // Without a listener there is nothing to measure from: the sound is heard as if 2D.
    ears.SetEnabled(false);
    // With a listener this blend and distance would give a quarter of the level, as in the table,
    // so the full level shows that distance no longer counts.
    source->SetSpatialBlend(1);
    source->GetTransform().SetPosition({0, 0, 4});
    EXPECT_NEAR(Rms(Mix(0.5, 0), 0, Rate / 2), full, 0.002f);
}

TEST_F(MixerTest, ABadSoundFileIsSilentAfterOneErrorNamingIt)
{
    // Opens like a WAV file but holds no sound, so it fails on its content, where the other two
    // paths fail on being absent or outside the mixer's folder.
    std::ofstream(folder_ / "noise.wav") << "RIFF, but not really";
    for (const char* path : {"noise.wav", "missing.ogg", "../outside.wav"})
    {
        Engine::AudioClip bad;
        bad.SetName("Bad");
        bad.SetLength(1);
        bad.SetFilePath(path);
        source->SetClip(&bad);
        source->Play();
        EXPECT_EQ(Sounding(Mix(0.2)).first, -1) << path;
        // A second render of the same clip, to show that the error is logged once and not at each
        // render.
        Mix(0.2);
        const auto errors = log.Errors();
        // Must stop the test when it fails, as the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_TRUE(errors[0].starts_with(std::string(path) + ": ")) << errors[0];
        EXPECT_TRUE(errors[0].ends_with("; clip 'Bad' is silent")) << errors[0];
        // Emptied so that the next path's count of one starts from nothing.
        log.Clear();
    }
}

} // namespace
