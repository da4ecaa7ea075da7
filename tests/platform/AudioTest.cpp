/*
 * Drives audio sources frame by frame and checks when they play, where they are in their clip and
 * when they stop. Playback advances only through the fixture's Step, so a test sets up a source,
 * steps a known time and compares the position with simple arithmetic. Distance levels and mixer
 * parameters are checked by direct calls without stepping. The last test loads a scene from a
 * project to show that the same components can be filled from files.
 */
#include "AssetTestTypes.h"

#include "support/SceneFixture.h"

#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneFile.h"
#include "platform/audio/Audio.h"
#include "platform/world/Scene.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioSource;

namespace
{

class AudioTest : public Testing::SceneFixture
{
protected:
    // The tests add AudioSource components, so their types are registered first.
    void SetUp() override { Engine::RegisterAudioTypes(); }

    // Makes a new scene object for each call and gives its source the clip by address. The clip
    // stays the caller's, who must keep it alive while the source uses it.
    AudioSource& Source(AudioClip& played)
    {
        auto& source = Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(&played);
        return source;
    }

    // Frames of 0.1 s until the source stops; the frame count it played for (at most `limit`).
    int FramesPlaying(const AudioSource& source, int limit = 100)
    {
        int frames = 0;
        // Playing is checked before stepping, so a source that has already stopped gives 0. The
        // limit ends the loop for a source that would never stop, such as a looping one.
        while (source.IsPlaying() && frames < limit)
        {
            Step(1, 0.1);
            ++frames;
        }
        return frames;
    }

    AudioClip clip{"Step", 1.0f};
};

TEST_F(AudioTest, ASourceThatDoesNotLoopStopsOnceItsClipHasPlayedThroughAtItsPitch)
{
    struct Case
    {
        float pitch;
        double timeScale;
        // The clip's length divided by what one frame covers. At pitch 2 a frame covers 0.2 s, so
        // 1 s takes 5 frames; at 0.5 it covers 0.05 s and takes 20. A negative pitch counts by its
        // size.
        int frames;
    };
    // Frames of 0.1 s for a clip of 1 s. The audio clock is real time: a paused game does not hold it.
    for (const Case& play : {Case{1, 1, 10}, Case{2, 1, 5}, Case{-2, 1, 5}, Case{0.5f, 1, 20}, Case{1, 0, 10}})
    {
        SCOPED_TRACE(testing::Message() << "pitch " << play.pitch << ", time scale " << play.timeScale);
        world.SetTimeScale(play.timeScale);
        AudioSource& source = Source(clip);
        source.SetPitch(play.pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        Step(1, 0.1);
        EXPECT_NEAR(source.Time(), 0.1 * std::abs(play.pitch), 1e-6);
        // The added 1 is the frame already stepped above to check the position.
        EXPECT_EQ(1 + FramesPlaying(source), play.frames);
        // A source that has played to its end is back at the beginning, not left at the clip's
        // length.
        EXPECT_EQ(source.Time(), 0.0f);
    }
}

TEST_F(AudioTest, ALoopingSourceWrapsWithoutDriftAndTurningLoopOffEndsTheCurrentPass)
{
    // A length that is no whole number of frames, so passes end in the middle of a frame. If the
    // part beyond the end were lost at each wrap, the error would add up over some 857 passes in
    // 600 s.
    AudioClip odd("Hum", 0.7f);
    AudioSource& source = Source(odd);
    source.SetLoop(true);
    Step(3, 1.0 / 60);
    const double start = Engine::Time::AudioTime();
    source.Play();
    // Ten minutes of frames at 60 per second.
    Step(36000, 1.0 / 60);
    ASSERT_TRUE(source.IsPlaying());
    const double played = Engine::Time::AudioTime() - start;
    // The expected position comes from the clock alone. It uses the clip's own stored length, so
    // both sides wrap at the same float value and not at a more exact 0.7.
    EXPECT_NEAR(source.Time(), std::fmod(played, static_cast<double>(odd.Length())), 1e-4);

    // Half-way through a pass at pitch 2 the rest of it takes 0.35 / 2 s.
    Step(1, 0.7 - source.Time() + 0.35);
    source.SetPitch(2);
    source.SetLoop(false);
    // 0.35 + 0.17 * 2 = 0.69, just short of the end at 0.7. The further 0.01 s below would lead to
    // 0.71, so the source stops.
    Step(1, 0.17);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.69, 1e-4);
    Step(1, 0.01);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, AScheduledStartWaitsForTheAudioClockAndATimeAlreadyPastPlaysAtOnce)
{
    AudioSource& source = Source(clip);
    Step(1, 0.1);
    const double now = Engine::Time::AudioTime();
    // A source waiting for its start already counts as playing. After two frames 0.2 s have gone
    // by, less than the 0.25 s delay, so its position is still 0.
    source.PlayScheduled(now + 0.25);
    EXPECT_TRUE(source.IsPlaying());
    Step(2, 0.1);
    EXPECT_EQ(source.Time(), 0.0f);
    // The start fell between two frames: the clip has been playing since then.
    Step(1, 0.1);
    EXPECT_NEAR(source.Time(), 0.05, 1e-6);
    // 0.95 s are left: nine frames reach 0.95 s and the tenth passes the end.
    EXPECT_EQ(FramesPlaying(source), 10);

    // The half second already missed is not made up for. After one frame the position is 0.1, not
    // 0.6.
    source.PlayScheduled(Engine::Time::AudioTime() - 0.5);
    EXPECT_TRUE(source.IsPlaying());
    Step(1, 0.1);
    EXPECT_NEAR(source.Time(), 0.1, 1e-6);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOnFromIt)
{
    AudioSource& source = Source(clip);
    source.Play();
    Step(4, 0.1);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Three seconds, longer than the clip, so a pause that let the position run on could not go
    // unnoticed.
    Step(30, 0.1);
    EXPECT_NEAR(source.Time(), 0.4, 1e-6);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 0.6 s of the clip are left, which is 6 frames.
    EXPECT_EQ(FramesPlaying(source), 6);

    // A paused scheduled start keeps what was left of its delay.
    source.PlayScheduled(Engine::Time::AudioTime() + 0.3);
    // One frame uses 0.1 s of the 0.3 s delay, and the second spent paused uses none. The next two
    // frames use up the other 0.2 s, so sound begins with the third.
    Step(1, 0.1);
    source.Pause();
    Step(10, 0.1);
    source.UnPause();
    Step(2, 0.1);
    EXPECT_EQ(source.Time(), 0.0f);
    Step(1, 0.1);
    EXPECT_NEAR(source.Time(), 0.1, 1e-6);

    // Play restarts from the beginning; Stop goes back to it.
    source.Play();
    Step(1, 0.1);
    EXPECT_NEAR(source.Time(), 0.1, 1e-6);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioTest, OnlyALiveSourceWithAClipPlaysAndLosingEitherStopsIt)
{
    AudioSource& source = Source(clip);
    // Play is refused with a warning while the object is inactive. It is made active again
    // afterwards so that the next Play can succeed.
    source.GetSceneObject().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"The audio source on 'Speaker' cannot play: it is disabled "
                                                        "or its scene object is inactive."}));
    source.GetSceneObject().SetActive(true);

    source.Play();
    Step(1, 0.1);
    // Deactivating stops the source at once, with no frame in between; disabling the component and
    // changing its clip do the same below.
    source.GetSceneObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.GetSceneObject().SetActive(true);

    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);

    AudioClip other("Other", 2.0f);
    source.Play();
    source.SetClip(&other);
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());

    // A destroyed playing source simply leaves the frame's playback.
    source.SetClip(&clip);
    source.Play();
    // The source reference is invalid from here on, so the outcome is read from the playback
    // service instead.
    Engine::DestroyImmediate(source.GetSceneObject());
    Step(2, 0.1);
    EXPECT_EQ(world.Service<Engine::AudioPlayback>().ActiveCount(), 0u);
}

TEST_F(AudioTest, TheDistanceLevelFollowsTheRolloffAndStaysFiniteForOddSettings)
{
    using Engine::AudioRolloffMode;
    struct Case
    {
        AudioRolloffMode rolloff;
        // The level expected at that distance. Logarithmic is minimum / distance, 2 / 8 = 0.25,
        // and the distance stops counting at the maximum: 2 / 100 = 0.02. Linear falls from 1 at
        // the minimum to 0 at the maximum: (12 - 7) / (12 - 2) = 0.5.
        float minDistance, maxDistance, distance, level;
    };
    // Comparisons with this value are false, so a range check written the wrong way round would
    // let it through into the level.
    const float nan = std::nanf("");
    for (const Case& run : {
             Case{AudioRolloffMode::Logarithmic, 2, 100, 1, 1},
             Case{AudioRolloffMode::Logarithmic, 2, 100, 8, 0.25f},
             Case{AudioRolloffMode::Logarithmic, 2, 100, 400, 0.02f},
             Case{AudioRolloffMode::Linear, 2, 12, 7, 0.5f},
             Case{AudioRolloffMode::Linear, 2, 12, 20, 0},
             // A minimum of 0 or less leaves nothing to fall from; a maximum below the minimum is the
             // minimum; a distance that is not a number is heard at full level.
             Case{AudioRolloffMode::Logarithmic, 0, 100, 8, 1},
             Case{AudioRolloffMode::Linear, -1, 10, 5, 0.5f},
             Case{AudioRolloffMode::Linear, 4, 1, 8, 1},
             Case{AudioRolloffMode::Logarithmic, 2, nan, 8, 1},
             Case{AudioRolloffMode::Logarithmic, 2, 100, nan, 1},
         })
    {
        SCOPED_TRACE(::testing::Message() << run.minDistance << " to " << run.maxDistance << " at " << run.distance);
        // A new source for each case, so no setting is carried over from the one before.
        AudioSource& source = Create("Speaker").AddComponent<AudioSource>();
        source.SetRolloffMode(run.rolloff);
        source.SetMinDistance(run.minDistance);
        source.SetMaxDistance(run.maxDistance);
        EXPECT_FLOAT_EQ(source.DistanceGain(run.distance), run.level);
    }
}

TEST_F(AudioTest, AMixerSetsGetsAndClearsOnlyTheParametersItExposes)
{
    AudioMixer mixer;
    mixer.ExposeParameter("MusicVolume", -6);
    // A value that the mixer never holds, so a successful read has to replace it.
    float value = 42;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -6.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -80.0f);
    // Clearing gives up the value that was set and returns to the -6 it was exposed with; the
    // parameter itself stays.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -6.0f);

    value = 42;
    EXPECT_FALSE(mixer.SetFloat("Cutoff", 1));
    EXPECT_FALSE(mixer.GetFloat("Cutoff", value));
    EXPECT_FALSE(mixer.ClearFloat("Cutoff"));
    EXPECT_FALSE(mixer.GetFloat("", value));
    // A failed GetFloat leaves its output argument as it was, so callers can put a default there
    // first.
    EXPECT_EQ(value, 42.0f);
}

TEST_F(AudioTest, ClipsMixersGroupsAndSourcesReadFromAuthoredFiles)
{
    // SetUp registered just the audio types, while loading from files looks types up by name.
    AssetTests::RegisterTypes();
    // Kept in a variable for the whole test, since the scene's clip and mixer are assets of this
    // project.
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "engine-scenes-basic");
    Engine::Scene* scene = Engine::SceneFile::LoadAdditive(world, "Sounds");
    ASSERT_NE(scene, nullptr);
    auto* source = scene->GetRootObjects()[0]->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Step");
    // Exact comparison works because both sides are the same decimal number rounded to float.
    EXPECT_EQ(source->Clip()->Length(), 0.42f);
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_EQ(source->MinDistance(), 2.0f);
    EXPECT_EQ(source->MaxDistance(), 40.0f);
    EXPECT_EQ(source->RolloffMode(), Engine::AudioRolloffMode::Linear);
    // The listener sits on the same root object as the source and became the current one through
    // loading alone.
    EXPECT_EQ(Engine::AudioListener::Current(), scene->GetRootObjects()[0]->GetComponent<Engine::AudioListener>());
    ASSERT_NE(source->OutputGroup(), nullptr);
    EXPECT_EQ(source->OutputGroup()->Name(), "Music");
    // The mixer is reached from the source by way of its output group, so both references have to
    // be resolved.
    AudioMixer* mixer = source->OutputGroup()->Mixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->Name(), "Main");
    float cutoff = 0;
    EXPECT_TRUE(mixer->GetFloat("Cutoff", cutoff));
    EXPECT_EQ(cutoff, 5000.0f);
    // A parameter exposed by a file can be changed at run time just like one exposed in code.
    EXPECT_TRUE(mixer->SetFloat("Cutoff", 200));
    EXPECT_TRUE(mixer->GetFloat("Cutoff", cutoff));
    EXPECT_EQ(cutoff, 200.0f);
}

} // namespace
