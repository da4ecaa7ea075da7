/*
 * On entry, applies a settings asset to the sun and the global render settings, then reports a
 * scene name to analytics, then moves on. The two steps are independent: each returns early when
 * its own data is missing, and the other still runs. The scene GUID is used only for the report
 * and has no effect on which settings are applied.
 */
#include "story/nodes/ApplySceneRenderSettingsNode.h"

#include "app/CorvaleApp.h"
#include "core/SceneObjectExtensions.h"
#include "platform/world/Reflect.h"
#include "scenes/AdditiveLoad.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(ApplySceneRenderSettingsNode)
{
    type.Field("_scene", &ApplySceneRenderSettingsNode::_scene)
        .Field("_renderSettings", &ApplySceneRenderSettingsNode::_renderSettings)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Apply Scene Render Settings"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Applies the render settings (sky, ambient light, fog and sun) and reports the scene as the current "
            "screen to analytics, then moves on."));
}

void ApplySceneRenderSettingsNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    ApplySettings();
    ReportScreen();
    Skip();
}

void ApplySceneRenderSettingsNode::ApplySettings()
{
    // Without an asset neither the sun nor the global settings are touched, and the previous look
    // stays.
    const SceneRenderSettings* settings = _renderSettings.GetIfPresent();
    if (settings == nullptr)
    {
        Log().Error(this, "{0} has no SceneRenderSettings to apply.", this);
        return;
    }
    // A null application is treated like one without a sun: only a debug line is logged, and the
    // global settings below are still written.
    const CorvaleApp* app = CorvaleApp::App();
    // The sun is written only when the application has one; a project without a sun is normal.
    if (Engine::Light* sun = app != nullptr ? app->Sun() : nullptr)
        settings->WriteToSun(*sun);
    else
        Log().Debug(this, "No Sun light on the application; {0} is applied without its sun.", settings->Name());
    settings->WriteToRenderSettings();
}

void ApplySceneRenderSettingsNode::ReportScreen()
{
    // An empty GUID means there is no screen to report, so it returns before the lookup and logs
    // nothing itself.
    if (_scene.empty())
        return;
    const std::string name = Scenes::AdditiveLoad::SceneNameFromGuid(_scene);
    // The lookup can yield an empty name, which must not reach analytics as a screen.
    if (name.empty())
        return;
    const CorvaleApp* app = CorvaleApp::App();
    if (Analytics::AnalyticDispatcher* analytics = app != nullptr ? app->Analytics() : nullptr)
        analytics->LogScreen(name);
    else
        Log().ErrorOnce(this, "No AnalyticDispatcher on the application; the screen '{0}' is not reported.", name);
}

std::string ApplySceneRenderSettingsNode::ToViewString() const
{
    return Core::SceneObjectExtensions::SafeName(_renderSettings.GetIfPresent());
}

} // namespace Tarn::Corvale::Vignette::Data
