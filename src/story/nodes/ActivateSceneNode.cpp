/*
 * Turns the stored scene GUID into a scene name on entry, passes that name to the application's
 * load manager and moves on without waiting for a result.
 */
#include "story/nodes/ActivateSceneNode.h"

#include "app/CorvaleApp.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "scenes/AdditiveLoad.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(ActivateSceneNode)
{
    type.Field("_scene", &ActivateSceneNode::_scene)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Activate Scene"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Activates a scene that has loaded in the background, then moves on. A scene that has not finished "
            "loading is not activated; use Wait for Scene Load to wait for it."));
}

void ActivateSceneNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // The field keeps the GUID while the manager is addressed by name, so the name is looked up on
    // each entry.
    const std::string name = Scenes::AdditiveLoad::SceneNameFromGuid(_scene);
    if (Scenes::AsyncSceneLoadManager* manager = Scenes::AsyncSceneLoadManager::FromApp())
        manager->ActivateScene(name);
    else
        Log().ErrorOnce(this, "No AsyncSceneLoadManager on the application; cannot activate the Scene '{0}'.", name);
    // Reached with or without a manager, so a missing one is logged but does not hold the story
    // here.
    Skip();
}

std::string ActivateSceneNode::ToViewString() const
{
    return Engine::Format("Activate '{0}'", Scenes::AdditiveLoad::SceneNameFromGuid(_scene));
}

} // namespace Tarn::Corvale::Vignette::Data
