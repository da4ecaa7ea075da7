/*
 * Makes the scene and state node kinds known to the shared type registry. It is the last step of
 * RegisterStoryNodeTypes, which registers the sequencer, input and scene types first.
 */
#include "story/nodes/StateNodeTypes.h"

#include "story/nodes/ActivateSceneNode.h"
#include "story/nodes/ApplySceneRenderSettingsNode.h"
#include "story/nodes/BranchBoolNode.h"
#include "story/nodes/CanBindNode.h"
#include "story/nodes/EnableCardboardNode.h"
#include "story/nodes/EvalVRDevice.h"
#include "story/nodes/ExitVirtualPointerNode.h"
#include "story/nodes/FocusInputModuleNode.h"
#include "story/nodes/SetActiveNode.h"
#include "story/nodes/WaitForSceneLoadNode.h"
#include "story/nodes/WaitForSecondsNode.h"

namespace Tarn::Corvale::Vignette::Data
{

// Registers node kinds only, so the types they build on have to come from the caller. A new state
// node kind needs its include above and a line here.
void RegisterStateNodeTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<ActivateSceneNode>();
    registry.Register<ApplySceneRenderSettingsNode>();
    registry.Register<SetActiveNode>();
    registry.Register<EnableCardboardNode>();
    registry.Register<FocusInputModuleNode>();
    registry.Register<ExitVirtualPointerNode>();
    // No include above bears this name; its declaration arrives through one of the other node
    // headers.
    registry.Register<ExitVideo360PointerNode>();
    registry.Register<WaitForSecondsNode>();
    registry.Register<WaitForSceneLoadNode>();
    registry.Register<BranchBoolNode>();
    registry.Register<CanBindNode>();
    registry.Register<EvalVRDevice>();
}

} // namespace Tarn::Corvale::Vignette::Data
