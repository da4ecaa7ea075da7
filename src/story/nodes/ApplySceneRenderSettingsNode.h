#pragma once
// ApplySceneRenderSettingsNode (menu "Apply Scene Render Settings"): applies a scene's render
// settings and reports the scene as the screen now shown, then moves on at once.
//
// Enter writes `_renderSettings` to the application's sun light and then to the engine's global
// render settings, and, when `_scene` names a scene, has the application's analytics log that
// scene's name as the current screen. Missing settings, a missing sun or missing analytics are each
// logged as an error; what can still be done is done, and the node moves on.

#include "entities/SceneRenderSettings.h"
#include "story/graph/VignetteNode.h"

#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class ApplySceneRenderSettingsNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(ApplySceneRenderSettingsNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.ApplySceneRenderSettingsNode")

public:
    using SceneRenderSettings = Corvale::Data::SceneRenderSettings;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// The settings asset's name, or "<null>".
    std::string ToViewString() const;

    const std::string& Scene() const noexcept { return _scene; }
    void SetScene(std::string sceneGuid) { _scene = std::move(sceneGuid); }
    SceneRenderSettings* RenderSettings() const noexcept { return _renderSettings.GetIfPresent(); }
    void SetRenderSettings(SceneRenderSettings* settings) { _renderSettings = settings; }

private:
    void ApplySettings();
    void ReportScreen();

    std::string _scene;
    Engine::Ref<SceneRenderSettings> _renderSettings;
};

} // namespace Tarn::Corvale::Vignette::Data
