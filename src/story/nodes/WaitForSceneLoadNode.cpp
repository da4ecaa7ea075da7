#include "story/nodes/WaitForSceneLoadNode.h"

#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "scenes/AdditiveLoad.h"
#include "story/graph/NodeMenuAttribute.h"
#include "story/nodes/ActivateSceneNode.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForSceneLoadNode)
{
    type.Field("activateIfLoaded", &WaitForSceneLoadNode::activateIfLoaded)
        .Field("_scene", &WaitForSceneLoadNode::_scene)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait for Scene Load"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until a scene has loaded in the background, then moves on. With Activate If Loaded the scene "
            "is activated as soon as it has loaded."));
}

void WaitForSceneLoadNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    waiting_ = false;
    flagPending_ = false;
    _sceneName = Scenes::AdditiveLoad::SceneNameFromGuid(_scene);
    if (_sceneName.empty())
    {
        // An unknown GUID has no scene that could ever load: waiting would stall the story.
        GiveUp(Engine::Format("The Scene GUID '{0}' names no Scene; not waiting for it.", _scene));
        return;
    }
    Scenes::AsyncSceneLoadManager* manager = Scenes::AsyncSceneLoadManager::FromApp();
    if (manager == nullptr)
    {
        // A story that loops passes here on every loop: the missing service is reported once.
        Log().ErrorOnce(this, "No AsyncSceneLoadManager on the application; not waiting for the Scene '{0}'.",
                        _sceneName);
        Skip();
        return;
    }
    // The manager registers its scenes on its first frame. A story that starts in the same frame
    // may get here before that; the flag is then raised at the first frame step, when the manager
    // has registered them (or reports the scene it does not manage), so that it is not lost.
    flagPending_ = activateIfLoaded && !manager->IsSceneManaged(_sceneName);
    if (activateIfLoaded && !flagPending_)
        manager->FlagSceneForActivation(_sceneName);
    waiting_ = true;
}

void WaitForSceneLoadNode::Update()
{
    if (!waiting_)
        return;
    Scenes::AsyncSceneLoadManager* manager = Scenes::AsyncSceneLoadManager::FromApp();
    if (manager == nullptr)
    {
        GiveUp(Engine::Format("The AsyncSceneLoadManager is gone; no longer waiting for the Scene '{0}'.", _sceneName));
        return;
    }
    if (flagPending_)
    {
        flagPending_ = false;
        manager->FlagSceneForActivation(_sceneName);
    }
    if (manager->IsSceneLoaded(_sceneName))
    {
        waiting_ = false;
        Skip();
    }
}

std::any WaitForSceneLoadNode::Exit()
{
    waiting_ = false;
    flagPending_ = false;
    return {};
}

void WaitForSceneLoadNode::GiveUp(std::string_view message)
{
    waiting_ = false;
    Log().Error(this, "{0}", message);
    Skip();
}

std::string WaitForSceneLoadNode::ToViewString() const
{
    return Engine::Format("'{0}' {1}", Scenes::AdditiveLoad::SceneNameFromGuid(_scene),
                          activateIfLoaded ? "will auto activate" : "requires activation");
}

} // namespace Tarn::Corvale::Vignette::Data
