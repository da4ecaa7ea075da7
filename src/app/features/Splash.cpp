/*
 * Runs the start-up and credits scenes from frame callbacks and delayed calls. The two movie
 * components finish in HandOver, which swaps their own object for the next one. The logo fade is
 * driven by two flags, and its progress lives only in the alpha of the raw image: Fade reads it,
 * shifts it and writes it back. Object handles are tested for presence before they are used.
 */
#include "app/features/Splash.h"

#include "platform/assets/Instantiate.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

TARN_DEFINE_TYPE(PlayMovieTexture)
{
    type.Field("movieMat", &PlayMovieTexture::movieMat).Field("transitionObject", &PlayMovieTexture::transitionObject);
}

TARN_DEFINE_TYPE(LogoTransition)
{
    type.Field("transitionObject", &LogoTransition::transitionObject).Field("movieCtrls", &LogoTransition::movieCtrls);
}

TARN_DEFINE_TYPE(BraskLogoAnimation)
{
    // Fade passes the name "StartFadeOut" to Invoke as text, so the two strings must change
    // together.
    type.Field("fadeTransitionTime", &BraskLogoAnimation::fadeTransitionTime)
        .Field("fadeSpeed", &BraskLogoAnimation::fadeSpeed)
        .Field("nextScene", &BraskLogoAnimation::nextScene)
        .Method("StartFadeOut", &BraskLogoAnimation::StartFadeOut);
}

TARN_DEFINE_TYPE(LoadSplashScreenAtGaze)
{
    type.Field("loadObject", &LoadSplashScreenAtGaze::loadObject)
        .Field("distanceFromCam", &LoadSplashScreenAtGaze::distanceFromCam)
        .Field("onlyFollowYRot", &LoadSplashScreenAtGaze::onlyFollowYRot)
        .Method("InstantiateObjectAtGaze", &LoadSplashScreenAtGaze::InstantiateObjectAtGaze);
}

TARN_DEFINE_TYPE(CreditsTextUI)
{
    type.Field("creditsText", &CreditsTextUI::creditsText);
}

namespace
{
// The null test comes first so that an object with no successor is not switched off, which would
// leave nothing in its place.
void HandOver(Engine::Component& from, Engine::SceneObject* to)
{
    if (to == nullptr)
        return;
    from.GetSceneObject().SetActive(false);
    to->SetActive(true);
}
} // namespace

void PlayMovieTexture::OnFirstFrame()
{
    Engine::Application::PlayFullScreenMovie({MovieFile, Engine::Color::White(), true, true});
    HandOver(*this, transitionObject.GetIfPresent());
}

void LogoTransition::OnValidate()
{
    // The running code does not search for the player; OnFirstFrame and OnUpdate use only what
    // this field holds.
    movieCtrls = GetComponent<Engine::VideoPlayer>();
}

void LogoTransition::OnFirstFrame()
{
    if (Engine::VideoPlayer* player = movieCtrls.GetIfPresent())
        player->Play();
}

void LogoTransition::OnUpdate()
{
    const Engine::VideoPlayer* player = movieCtrls.GetIfPresent();
    // The end is found by polling the state each update; without a transition object HandOver
    // simply returns each time.
    if (player != nullptr && player->State() == Engine::VideoState::Ended)
        HandOver(*this, transitionObject.GetIfPresent());
}

void BraskLogoAnimation::OnCreate()
{
    // Must precede SetAlpha, which writes through this handle; alpha 0 keeps the logo invisible
    // until the fade starts.
    logo = GetComponent<Engine::RawImage>();
    SetAlpha(0);
}

void BraskLogoAnimation::OnFirstFrame()
{
    fadingIn = true;
    SetAlpha(0);
}

void BraskLogoAnimation::OnUpdate()
{
    // While both flags are false, the alpha rests: this is the hold between the end of the fade in
    // and the delayed StartFadeOut.
    if (fadingIn)
        Fade(Engine::Time::DeltaTime() * fadeSpeed);
    else if (fadingOut)
        Fade(-Engine::Time::DeltaTime() * fadeSpeed);
}

float BraskLogoAnimation::Alpha() const
{
    const Engine::RawImage* image = logo.GetIfPresent();
    return image != nullptr ? image->GetColor().a : 0.0f;
}

// At speed 1 and 0.02 s frames, 0.99 becomes 1.01, which ends the fade in and starts the hold. On
// the way out, 0.01 becomes -0.01, which requests the next scene. If the first step out still
// leaves 1 or more, StartFadeOut is scheduled again, which only sets a flag already set.
void BraskLogoAnimation::Fade(float delta)
{
    const float alpha = Alpha() + delta;
    if (alpha >= 1)
    {
        fadingIn = false;
        Invoke("StartFadeOut", fadeTransitionTime);
    }
    else if (alpha < 0 && !nextScene.empty() && (!sceneRequest_ || sceneRequest_->Failed()))
        sceneRequest_ = Engine::SceneLoading::LoadSingleAsync(nextScene);
    // Written after the checks in either case, so the next frame continues from this value. The
    // alpha stays below 0 while the scene loads, and sceneRequest_ is what prevents a new request
    // every frame.
    SetAlpha(alpha);
}

void BraskLogoAnimation::SetAlpha(float alpha)
{
    Engine::RawImage* image = logo.GetIfPresent();
    if (image == nullptr)
        return;
    Engine::Color colour = image->GetColor();
    colour.a = alpha;
    image->SetColor(colour);
}

void LoadSplashScreenAtGaze::OnFirstFrame()
{
    Invoke("InstantiateObjectAtGaze", 0.1);
}

void LoadSplashScreenAtGaze::InstantiateObjectAtGaze()
{
    const Engine::ObjectTemplate* splash = loadObject.GetIfPresent();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (splash == nullptr || camera == nullptr)
        return;
    const Engine::Transform& view = camera->GetTransform();
    const Engine::Vector3 p = view.Position() + view.Forward() * distanceFromCam;
    Engine::SceneObject& clone = Engine::Instantiate(*splash, nullptr, p);
    Engine::Transform& placed = clone.GetTransform();
    // The position was computed in world space, so the clone keeps its world pose when it goes
    // under this object.
    placed.SetParent(&GetTransform(), true);
    placed.LookAt(view.Position());
    // Reverses the heading that LookAt gave, turning the clone's opposite side to the camera.
    placed.Rotate({0, 180, 0});
    // Has to come last: it keeps the final heading, half turn included, and drops pitch and roll,
    // so (10, 200, 0) becomes (0, 200, 0).
    if (onlyFollowYRot)
        placed.SetEulerAngles({0, placed.EulerAngles().y, 0});
}

void CreditsTextUI::OnFirstFrame()
{
    Engine::Text* text = GetComponent<Engine::Text>();
    const Engine::TextAsset* credits = creditsText.GetIfPresent();
    if (text != nullptr && credits != nullptr)
        text->SetText(credits->Text());
}
