// The bundled sample played to its end by the simulated user: what the log cannot show (the splash,
// the fade, the sound, the typed caption, the swaying lantern, the beacon's sparks, the background scene) is checked on
// the world.

#include "support/LogCapture.h"

#include "Autopilot.h"

#include "app/CorvaleApp.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "platform/world/Scene.h"
#include "platform/world/World.h"
#include "presentation/ScreenFadeController.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Returns the first root of that name over all loaded scenes, or null. Callers look names up
// afresh each frame, since the objects come and go as scenes load.
Engine::SceneObject* FindRoot(const Engine::World& world, std::string_view name)
{
    for (const auto& scene : world.Scenes())
        for (Engine::SceneObject* root : scene->GetRootObjects())
            if (root->Name() == name)
                return root;
    return nullptr;
}

// Looks at the last info line only, so the story counts as ended while nothing has been logged
// after its closing words. An empty log is tested first because back() needs an element.
bool StoryEnded(const Testing::LogCapture& log)
{
    const auto lines = log.Infos();
    return !lines.empty() && lines.back().ends_with("The end.");
}

TEST(SamplePlayTest, TheSimulatedUserPlaysTheSampleThroughItsFadeSoundCaptionAnimationAndSecondScene)
{
    Testing::LogCapture log;
    auto project = Testing::OpenSample();
    ASSERT_NE(project, nullptr);
    Engine::World world;
    world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);

    Corvale::Tools::Autopilot autopilot;
    Engine::FixedStepDriver driver(world);
    // Gives null both before the director is there and when it has no audio source, so the frame
    // check below can run from the very first frame.
    const auto chimes = [&]() -> Engine::AudioSource*
    {
        Engine::SceneObject* director = FindRoot(world, "Director");
        return director != nullptr ? director->GetComponent<Engine::AudioSource>() : nullptr;
    };
    bool chimed = false;
    std::vector<std::string> captions;
    float sway = 0;
    int splashFrames = 0;
    // The condition does the sampling as well as the asking: it lets the user act, notes what the
    // world shows, and then tells whether the story is over. What lasts only a few frames, such as
    // the splash or a sound, would be gone if the world were looked at only at the end.
    const int frames = driver.RunUntil(
        [&]
        {
            autopilot.BeforeFrame(world, driver.FrameSeconds());
            if (Engine::SceneObject* splash = FindRoot(world, "Splash"); splash != nullptr && splash->ActiveSelf())
                ++splashFrames;
            // Touched only while the source plays, so the result outlasts the chime.
            if (Engine::AudioSource* source = chimes(); source != nullptr && source->IsPlaying())
                chimed = source->Clip() != nullptr;
            // Keeps a text only when it differs from the last one kept, so the list is the order
            // of changes and not one entry per frame. The empty test comes first, as back() needs
            // an element.
            if (Engine::SceneObject* caption = FindRoot(world, "Caption"))
                if (const std::string& text = caption->GetComponent<Engine::Text>()->GetText();
                    captions.empty() || captions.back() != text)
                    captions.push_back(text);
            if (Engine::SceneObject* lantern = FindRoot(world, "Lantern"))
                sway = std::max(sway, Engine::Mathf::Abs(
                                          Engine::Mathf::DeltaAngle(0, lantern->GetTransform().LocalEulerAngles().z)));
            return StoryEnded(log);
        },
        3600);
    // Reaching the limit would mean the run was cut off before the closing line, and the checks
    // below would look at an unfinished story.
    EXPECT_LT(frames, 3600);
    // The splash video (the movie stand-in here) plays its second and hands over to the stage.
    EXPECT_NEAR(splashFrames * driver.FrameSeconds(), 1.0, 2 * driver.FrameSeconds());
    EXPECT_TRUE(chimed) << "a chime from the bank played on the director";
    // The caption is typed a character at a time with a blinking cursor; the star takes two units.
    const std::string full = "Follow the light home \xF0\x9F\x8C\x9F";
    // Stops the test before the fixed indexes below could run past the list. Entry 0 is whatever
    // the caption showed before typing began; the bare cursor and the first letter follow it.
    ASSERT_GT(captions.size(), 20u);
    EXPECT_EQ(captions[1], "_");
    EXPECT_EQ(captions[2], "F_");
    // The last text has no cursor, so typing has finished and cleaned up after itself.
    EXPECT_EQ(captions.back(), full);
    EXPECT_GT(sway, 10.0f) << "the lantern sways by its clip";
    const auto sparks = FindRoot(world, "Beacon")->GetComponentsInChildren<Engine::ParticleSystem>();
    ASSERT_EQ(sparks.size(), 1u) << "the beacon lights one effect, kept after its clip";
    EXPECT_TRUE(sparks[0]->IsEmitting());

    const auto* app = Tarn::Corvale::CorvaleApp::App();
    ASSERT_NE(app, nullptr);
    // The app hands out its fader under a more general type; the cast is needed to read the
    // current value, and null would mean another kind of fader is in use.
    const auto* fader = dynamic_cast<Tarn::Corvale::GFX::ScreenFadeController*>(app->ScreenFadeController());
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->CurrentValue(), 1.0f) << "the fade to dusk ran to its end and stays";
    EXPECT_NE(Engine::SceneLoading::FindSceneByName(world, "Hilltop"), nullptr);
    const auto& views = FindRoot(world, "Analytics")->GetComponent<Engine::RecordingAnalyticsClient>()->ScreenViews();
    // The size is asserted before the second view is read, and that view is the one for the
    // background scene.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].ScreenName(), "Hilltop");
    // Covers the whole run, since the capture was set up before the project was opened.
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
