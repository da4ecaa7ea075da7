#pragma once
// WaitForSceneLoadNode (menu "Wait for Scene Load"): waits until the scene `_scene` (an asset GUID)
// has loaded in the background, then moves on. Loaded means held ready at 0.9, not necessarily
// activated. With `activateIfLoaded` Enter also flags the scene, so that the manager activates it as
// soon as it has loaded; when the manager has not registered its scenes yet (its first frame is
// still to come), the flag is raised at the first frame step instead.
//
// The frame step asks the application's scene-load manager each frame; the earliest move is the
// first frame step after Enter. Enter moves on at once, with an error, when the GUID is unknown
// (there is no scene to wait for) or when the application has no scene-load manager; a manager that
// is gone while the node waits is noticed by the frame step in the same way. A named scene that the
// manager does not manage is waited for until the story leaves the node by other means.

#include "story/graph/VignetteNode.h"

#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class WaitForSceneLoadNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(WaitForSceneLoadNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForSceneLoadNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }
    void Enter(const std::any& input) override;
    void Update() override;
    /// Stops the waiting. Idempotent.
    std::any Exit() override;

    /// "'{scene name}' {will auto activate|requires activation}".
    std::string ToViewString() const;

    const std::string& Scene() const noexcept { return _scene; }
    void SetScene(std::string sceneGuid) { _scene = std::move(sceneGuid); }
    bool ActivateIfLoaded() const noexcept { return activateIfLoaded; }
    void SetActivateIfLoaded(bool activate) noexcept { activateIfLoaded = activate; }
    /// The scene name resolved by the last Enter.
    const std::string& SceneName() const noexcept { return _sceneName; }

private:
    // Leaves with `message` logged as an error.
    void GiveUp(std::string_view message);

    bool activateIfLoaded = true;
    std::string _scene;

    std::string _sceneName;
    bool waiting_ = false;
    // The activation flag waits for the manager to register its scenes.
    bool flagPending_ = false;
};

} // namespace Tarn::Corvale::Vignette::Data
