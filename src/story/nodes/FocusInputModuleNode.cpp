/*
 * Walks from the application root to its input module and on to the manager beside it, then passes
 * id on and leaves in the same call. A null at any step of the walk falls through to one shared
 * error report instead of needing its own exit.
 */
#include "story/nodes/FocusInputModuleNode.h"

#include "app/CorvaleApp.h"
#include "input/InputModuleManager.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(FocusInputModuleNode)
{
    type.Field("id", &FocusInputModuleNode::id)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Focus Input Module"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Gives the input focus to the input module with the given index on the application's Input Module "
            "Manager, then moves on."));
}

void FocusInputModuleNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    const CorvaleApp* app = CorvaleApp::App();
    Engine::Component* module = app != nullptr ? app->Input() : nullptr;
    // The lookup starts at the input module, so a manager elsewhere in the scene is not found.
    auto* manager = module != nullptr ? module->GetComponent<Input::InputModuleManager>() : nullptr;
    if (manager == nullptr)
        Log().ErrorOnce(this, "No InputModuleManager on the application's input module; cannot focus input module {0}.",
                        id);
    else
        manager->Focus(id);
    Skip();
}

} // namespace Tarn::Corvale::Vignette::Data
