/*
 * Adds the node kinds for switches and buttons to the shared type registry, as one step of
 * RegisterStoryNodeTypes.
 */
#include "story/nodes/SwitchNodeTypes.h"

#include "story/nodes/ControlDiscreteSwitchNode.h"
#include "story/nodes/EnterGazeSuperSwitchNode.h"
#include "story/nodes/EnterGazeSwitchNode.h"
#include "story/nodes/TriggerGazeSwitchNode.h"
#include "story/nodes/WaitForButtonPressNode.h"
#include "story/nodes/WaitForContinuousSwitchNode.h"
#include "story/nodes/WaitForDiscreteSwitchNode.h"

namespace Tarn::Corvale::Vignette::Data
{

// Registers no input types itself, so a caller other than RegisterStoryNodeTypes has to do that
// first. A new switch node kind needs an include and a line here.
void RegisterSwitchNodeTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<EnterGazeSwitchNode>();
    registry.Register<EnterGazeSuperSwitchNode>();
    registry.Register<TriggerGazeSwitchNode>();
    registry.Register<ControlDiscreteSwitchNode>();
    registry.Register<WaitForDiscreteSwitchNode>();
    registry.Register<WaitForContinuousSwitchNode>();
    registry.Register<WaitForButtonPressNode>();
}

} // namespace Tarn::Corvale::Vignette::Data
