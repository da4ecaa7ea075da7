/*
 * Checks that a pooled audio source goes back to its pool when its sound ends, when a time limit
 * passes, or when it is recycled by hand. The source is spawned from a template stored in the test
 * project, through the pool manager of the application that the scene brings in, so the scene has
 * to be loaded before a spawn can succeed. The tests then step frame by frame and watch both the
 * playback and the pool.
 */
#include "presentation/PresentationFixture.h"

#include "presentation/AudioSourceRecycle.h"

#include "app/CorvaleApp.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/SceneFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/ObjectTemplate.h"

#include <gtest/gtest.h>

namespace PresentationTests
{

using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::Audio::AudioSourceRecycle;

class AudioSourceRecycleTest : public PresentationFixture
{
protected:
    void SetUp() override
    {
        // Only the stored template is fetched here. Its audio source serves as the key for
        // spawning and as the reference for resets, and is not itself an object in the scene.
        auto* stored = dynamic_cast<Engine::ObjectTemplate*>(
            OpenProject().Assets().LoadAtPath("Assets/Resources/Pools/Blip.template"));
        ASSERT_NE(stored, nullptr);
        blip = stored->GetComponent<Engine::AudioSource>();
        ASSERT_NE(blip, nullptr);
    }
    // Kept apart from the set-up because one test first needs the state without an application. It
    // has to run before the pool or the parent is used.
    void LoadScene()
    {
        ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene"), nullptr);
        ASSERT_NE(CorvaleApp::App(), nullptr);
        pool = CorvaleApp::App()->Pool();
        ASSERT_NE(pool, nullptr);
        parent = &Create("Parent");
        // The parent stands away from the origin, so a local position of zero differs from a world
        // position of zero.
        parent->GetTransform().SetPosition({1, 2, 3});
    }
    // Frames until the instance is back in its pool (-1 when it is not back within `limit` frames).
    int FramesUntilPooled(Engine::AudioSource& source, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            // The step comes before the check, so a result of 1 means the instance came back
            // during the first frame.
            Step();
            if (pool->IsInstancePooled(&source.GetSceneObject()))
                return frame;
        }
        return -1;
    }

    Engine::AudioSource* blip = nullptr;
    Tarn::Pooling::PoolManager* pool = nullptr;
    Engine::SceneObject* parent = nullptr;
};

TEST_F(AudioSourceRecycleTest, ASpawnedSourceStaysOutWhilePlayingAndReturnsWithinAFrameOfItsEnd)
{
    EXPECT_EQ(AudioSourceRecycle::SpawnFromPool(blip, nullptr), nullptr) << "no application root, no pool";
    LoadScene();
    Engine::AudioSource* source = AudioSourceRecycle::SpawnFromPool(blip, parent);
    ASSERT_NE(source, nullptr);
    Engine::Transform& placed = source->GetTransform();
    // The spawned source sits exactly on its parent, without an offset or a turn of its own.
    EXPECT_EQ(placed.Parent(), &parent->GetTransform());
    EXPECT_EQ(placed.LocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(placed.LocalRotation(), Engine::Quaternion::Identity());
    ASSERT_NE(source->GetComponent<AudioSourceRecycle>(), nullptr);
    // The recycling component has found the audio source on its own object.
    EXPECT_EQ(source->GetComponent<AudioSourceRecycle>()->Source(), source);

    source->Play(); // Step2, half a second at pitch 1.25: 24 frames
    // Both stay at -1 until the event is seen, and the loop ends at the first frame that finds the
    // instance pooled.
    int endedAt = -1;
    int pooledAt = -1;
    for (int frame = 1; frame <= 90 && pooledAt < 0; ++frame)
    {
        Step();
        // Records only the first silent frame; later ones must not move it.
        if (endedAt < 0 && !source->IsPlaying())
            endedAt = frame;
        if (pool->IsInstancePooled(&source->GetSceneObject()))
            pooledAt = frame;
        else
            EXPECT_TRUE(pool->IsInstanceSpawned(&source->GetSceneObject())) << "frame " << frame;
    }
    // Half a second at pitch 1.25 lasts 0.4 s, or 24 frames at 60 per second. The bound leaves one
    // frame of slack.
    ASSERT_GE(endedAt, 23) << "the sound plays to its end";
    EXPECT_GE(pooledAt, endedAt) << "not before the sound ended";
    EXPECT_LE(pooledAt, endedAt + 1) << "within a frame of its end";
}

TEST_F(AudioSourceRecycleTest, APausedSourceIsNotTakenBackAndATimeLimitOverridesTheSoundsEnd)
{
    LoadScene();
    Engine::AudioSource* paused = AudioSourceRecycle::SpawnFromPool(blip, parent);
    ASSERT_NE(paused, nullptr);
    paused->Play();
    Step(5);
    paused->Pause();
    // 120 frames are far more than the sound's 24, so a source that only looks silent because it
    // is paused must not be taken back.
    EXPECT_EQ(FramesUntilPooled(*paused, 120), -1);
    paused->UnPause();
    // Once it plays on, the sound reaches its end and the source returns in the usual way.
    EXPECT_GT(FramesUntilPooled(*paused, 120), 0);

    Engine::AudioSource* timed = AudioSourceRecycle::SpawnFromPool(blip, parent);
    ASSERT_NE(timed, nullptr);
    auto* recycle = timed->GetComponent<AudioSourceRecycle>();
    // With the limit switched on, the end of the sound no longer counts. One second is about 60
    // frames, well after the sound's 24, so the window from 56 to 64 tells the two apart.
    recycle->SetUseMaxTime(true);
    recycle->SetMaxTime(1.0f);
    timed->Play();
    const int frames = FramesUntilPooled(*timed, 120);
    EXPECT_GT(frames, 55) << "not at the sound's end, at the time limit";
    EXPECT_LT(frames, 65);
}

TEST_F(AudioSourceRecycleTest, RecycleResetsTheSourceToItsTemplateBeforeItGoesBack)
{
    LoadScene();
    Engine::AudioSource* source = AudioSourceRecycle::SpawnFromPool(blip, parent);
    ASSERT_NE(source, nullptr);
    // Each value that the reset must restore is moved away from the template's, so one that is
    // skipped shows up below.
    source->SetVolume(0.1f);
    source->SetPitch(3);
    source->SetLoop(true);
    source->SetClip(nullptr);
    source->SetOutputGroup(nullptr);

    // The template is passed in because the reset copies its values; the source is parked in the
    // same call.
    AudioSourceRecycle::Recycle(source, blip);
    EXPECT_TRUE(pool->IsInstancePooled(&source->GetSceneObject()));
    EXPECT_EQ(source->OutputGroup(), blip->OutputGroup());
    // Comparing alone would also pass if both sides were null, so the template must really have a
    // group. The clip is checked the same way.
    ASSERT_NE(source->OutputGroup(), nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.25f);
    EXPECT_EQ(source->Clip(), blip->Clip());
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_FALSE(source->Loop());

    // A null source is ignored, and a null template leaves the source as it is, so the volume is
    // still 0.8.
    AudioSourceRecycle::Recycle(nullptr, blip);
    AudioSourceRecycle::ResetToTemplate(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
}

} // namespace PresentationTests
