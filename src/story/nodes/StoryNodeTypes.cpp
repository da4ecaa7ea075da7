/*
 * Single entry point that fills the type registry for the story nodes: first the libraries the
 * nodes build on, then the node kinds, the last two groups through helper functions.
 */
#include "story/nodes/StoryNodeTypes.h"

#include "input/InputTypes.h"
#include "scenes/SceneTypes.h"
#include "sequencer/SequencerTypes.h"
#include "story/nodes/PlayMultiSequenceNode.h"
#include "story/nodes/PlaySequenceNode.h"
#include "story/nodes/PlayVignetteNode.h"
#include "story/nodes/SetTweenProgressNode.h"
#include "story/nodes/StateNodeTypes.h"
#include "story/nodes/StopSequenceNode.h"
#include "story/nodes/SwitchNodeTypes.h"
#include "story/nodes/WaitForSequencePlayerNode.h"
#include "story/nodes/WaitForTweenNode.h"

namespace Tarn::Corvale::Vignette::Data
{

void RegisterStoryNodeTypes()
{
    // These three come first because the node kinds below work with sequencer, input and scene
    // types.
    Sequencer::RegisterSequencerTypes();
    Input::RegisterInputTypes();
    Scenes::RegisterSceneTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<PlaySequenceNode>();
    registry.Register<PlayMultiSequenceNode>();
    registry.Register<StopSequenceNode>();
    registry.Register<WaitForSequencePlayerNode>();
    registry.Register<PlayVignetteNode>();
    registry.Register<WaitForTweenNode>();
    registry.Register<SetTweenProgressNode>();
    // Needs the input types, which are registered above. Both helpers fetch the same registry
    // instance themselves.
    RegisterSwitchNodeTypes();
    RegisterStateNodeTypes();
}

} // namespace Tarn::Corvale::Vignette::Data
