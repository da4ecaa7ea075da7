#pragma once
// The components around the story: the start-up logo movie, a studio-logo fade that leads into the
// next scene, a splash object placed in front of wherever the user looks when the splash scene
// starts, and a credits text. They talk to the platform only (movie playback, the video player,
// scene loading). Global namespace, as authored scenes name them.

#include "platform/render/Material.h"
#include "platform/render/VideoPlayer.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/ui/RawImage.h"
#include "platform/world/Component.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/SceneObject.h"
#include "platform/world/TextAsset.h"

#include <memory>
#include <string>

/// Plays "VantorLogoWhite.mp4" full screen on its first frame (on a device the call returns when the
/// movie has ended), then hands over to `transitionObject`: its own object goes inactive and that
/// one active. Without a transition object it stays as it is.
class PlayMovieTexture : public Engine::Component
{
    TARN_OBJECT(PlayMovieTexture, Engine::Component, "PlayMovieTexture")

public:
    static constexpr const char* MovieFile = "VantorLogoWhite.mp4";

    Engine::Ref<Engine::Material> movieMat;
    Engine::Ref<Engine::SceneObject> transitionObject;

protected:
    void OnFirstFrame() override;
};

/// Plays the video player on its object and, once it reports its end, hands over as above.
class LogoTransition : public Engine::Component
{
    TARN_OBJECT(LogoTransition, Engine::Component, "LogoTransition")

public:
    /// The authoring tool's edit step: the video player on this object.
    void OnValidate();

    Engine::Ref<Engine::SceneObject> transitionObject;
    Engine::Ref<Engine::VideoPlayer> movieCtrls;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};

/// Fades the raw image on its object in at `fadeSpeed` alpha per second, holds it for
/// `fadeTransitionTime` seconds, fades it out and then loads `nextScene` (when named) in place of the
/// loaded scenes. The alpha is not clamped: it overshoots 1 and goes below 0.
class BraskLogoAnimation : public Engine::Component
{
    TARN_OBJECT(BraskLogoAnimation, Engine::Component, "BraskLogoAnimation")

public:
    void StartFadeOut() { fadingOut = true; }
    float Alpha() const;

    float fadeTransitionTime = 3;
    float fadeSpeed = 1;
    std::string nextScene;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Fade(float delta);
    void SetAlpha(float alpha);

    Engine::Ref<Engine::RawImage> logo;
    bool fadingIn = false;
    bool fadingOut = false;
    // The scene change asked for; asked again only when it failed.
    std::shared_ptr<Engine::SceneLoadOperation> sceneRequest_;
};

/// 0.1 s after its first frame, places a clone of `loadObject` `distanceFromCam` in front of the main
/// camera, under its own object, facing the camera (upright, only turned about y, when
/// `onlyFollowYRot`).
class LoadSplashScreenAtGaze : public Engine::Component
{
    TARN_OBJECT(LoadSplashScreenAtGaze, Engine::Component, "LoadSplashScreenAtGaze")

public:
    void InstantiateObjectAtGaze();

    Engine::Ref<Engine::ObjectTemplate> loadObject;
    float distanceFromCam = 100;
    bool onlyFollowYRot = false;

protected:
    void OnFirstFrame() override;
};

/// Puts the credits into the text widget on its object on its first frame.
class CreditsTextUI : public Engine::Component
{
    TARN_OBJECT(CreditsTextUI, Engine::Component, "CreditsTextUI")

public:
    Engine::Ref<Engine::TextAsset> creditsText;

protected:
    void OnFirstFrame() override;
};
