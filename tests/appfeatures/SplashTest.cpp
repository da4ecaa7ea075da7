/*
 * Steps the start-up components in small scenes and checks when they act: a logo video and a movie
 * that hand over to another object, a logo that fades, a splash placed along the gaze and a text
 * filled from an asset. Handing over means that the component's own object becomes inactive and
 * its transitionObject active. Where a component must not start before it is wired, its object is
 * built inactive and activated last. The list of played movies outlives a test, so the fixture
 * resets the service around each one.
 */
#include "app/features/Splash.h"

#include "app/features/AppFeatureTypes.h"
#include "support/SceneFixture.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Project.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"

#include <filesystem>

using Engine::Vector3;

namespace SplashTests
{

class SplashTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::Corvale::RegisterAppFeatureTypes();
        Engine::Application::ResetForTests();
    }
    void TearDown() override { Engine::Application::ResetForTests(); }

    Engine::SceneObject& next = Create("Next");
};

TEST_F(SplashTest, TheLogoVideoHandsOverWhenItEnds)
{
    next.SetActive(false);
    Engine::SceneObject& splash = Create("Splash");
    auto& video = splash.AddComponent<Engine::VideoPlayer>();
    video.SetLength(1);
    // Inactive while the component is added, so that it cannot start before transitionObject is
    // set.
    splash.SetActive(false);
    auto& logo = splash.AddComponent<LogoTransition>();
    logo.OnValidate();
    logo.transitionObject = &next;
    splash.SetActive(true);

    // The video lasts 1 s: at 0.9 s the logo must still be there, at 1.1 s it must be gone.
    StepSeconds(0.9);
    EXPECT_TRUE(splash.ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(splash.ActiveSelf());
    EXPECT_TRUE(next.ActiveSelf());

    // Without a transition object the logo stays where it is.
    Engine::SceneObject& alone = Create("Alone");
    alone.AddComponent<Engine::VideoPlayer>().SetLength(0.1f);
    alone.AddComponent<LogoTransition>().OnValidate();
    StepSeconds(0.5);
    EXPECT_TRUE(alone.ActiveSelf());
}

TEST_F(SplashTest, TheStartUpMovieIsPlayedOnceThenHandsOver)
{
    next.SetActive(false);
    Engine::SceneObject& movie = Create("Movie");
    movie.SetActive(false);
    movie.AddComponent<PlayMovieTexture>().transitionObject = &next;
    movie.SetActive(true);
    // One step covers both playing the movie and handing over.
    Step();
    ASSERT_EQ(Engine::Application::PlayedMovies().size(), 1u);
    EXPECT_EQ(Engine::Application::PlayedMovies()[0].path, "VantorLogoWhite.mp4");
    EXPECT_EQ(Engine::Application::PlayedMovies()[0].background, Engine::Color::White());
    EXPECT_TRUE(next.ActiveSelf());
    EXPECT_FALSE(movie.ActiveSelf());
}

TEST_F(SplashTest, TheStudioLogoFadesInHoldsAndFadesOut)
{
    Engine::SceneObject& object = Create("Logo");
    auto& image = object.AddComponent<Engine::RawImage>();
    // Three different channel values show that creating the animation changes the alpha and leaves
    // the colour alone.
    image.SetColor({0.2f, 0.4f, 0.6f, 1});
    auto& logo = object.AddComponent<BraskLogoAnimation>();
    EXPECT_EQ(image.GetColor(), Engine::Color(0.2f, 0.4f, 0.6f, 0)) << "transparent once created";

    StepSeconds(0.5);
    EXPECT_NEAR(logo.Alpha(), 0.5f, 0.02f);
    StepSeconds(0.55);
    EXPECT_GE(logo.Alpha(), 1.0f);
    // 3.85 s in total, still inside the hold, which runs from 1 s to 4 s.
    StepSeconds(2.8);
    EXPECT_GE(logo.Alpha(), 1.0f) << "held for three seconds";
    // 4.25 s in total, so the fade out has begun.
    StepSeconds(0.4);
    EXPECT_LT(logo.Alpha(), 1.0f);
    StepSeconds(1.5);
    // The running alpha is not clamped, so it passes below 0 instead of stopping there.
    EXPECT_LT(logo.Alpha(), 0.0f) << "nothing to load: it stays transparent";
}

TEST_F(SplashTest, TheSplashIsPlacedAlongTheGazeFacingTheUser)
{
    Engine::SceneObject& eye = Create("Eye");
    eye.AddComponent<Engine::Camera>().SetMainCamera(true);
    // The pitch of 40 degrees must count for the position but not for the rotation, since
    // onlyFollowYRot keeps the card upright.
    eye.GetTransform().SetRotation(Engine::Quaternion::Euler(40, 30, 0));
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "switches-basic");
    ASSERT_NE(project, nullptr);
    auto* card =
        dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Resources/Pools/Ring.template"));
    ASSERT_NE(card, nullptr);

    Engine::SceneObject& holder = Create("Holder");
    holder.SetActive(false);
    auto& placer = holder.AddComponent<LoadSplashScreenAtGaze>();
    placer.loadObject = card;
    placer.onlyFollowYRot = true;
    holder.SetActive(true);
    Step();
    // Nothing is placed in the first frame; the card appears after a short delay, within the next
    // 0.15 s.
    ASSERT_EQ(holder.GetTransform().ChildCount(), 0);
    StepSeconds(0.15);
    ASSERT_EQ(holder.GetTransform().ChildCount(), 1);
    const Engine::Transform& placed = holder.GetTransform().GetChild(0);
    const Vector3 expected = eye.GetTransform().Forward() * 100;
    EXPECT_NEAR(Vector3::Distance(placed.Position(), expected), 0, 1e-3f);
    EXPECT_NEAR(placed.EulerAngles().x, 0, 1e-3f) << "upright";
    EXPECT_NEAR(placed.EulerAngles().y, 30, 1e-2f) << "turned toward the user's heading";
}

TEST_F(SplashTest, CreditsFillTheText)
{
    // The component gets a plain pointer to this local asset, so the asset has to live through the
    // step that reads it.
    Engine::TextAsset credits;
    credits.SetText("Made by the studio");
    Engine::SceneObject& object = Create("Credits");
    auto& text = object.AddComponent<Engine::Text>();
    object.AddComponent<CreditsTextUI>().creditsText = &credits;
    Step();
    EXPECT_EQ(text.GetText(), "Made by the studio");
}

} // namespace SplashTests
