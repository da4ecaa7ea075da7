/*
 * Puts the story graph types, and the platform and core types before them, into the one shared
 * type registry.
 */
#include "story/graph/StoryGraphTypes.h"

#include "core/CoreTypes.h"
#include "platform/PlatformTypes.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/OutletNode.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/graph/VignetteGraph.h"

namespace Tarn::Plotweaver
{

void RegisterStoryGraphTypes()
{
    Engine::RegisterPlatformTypes();
    Core::RegisterCoreTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // The five node kinds below derive from VignetteNode, so a new kind belongs after that line to
    // keep bases ahead of derived types.
    registry.Register<VignetteData::VignetteGraph>();
    registry.Register<VignetteData::VignetteNode>();
    registry.Register<Nodes::JumpNode>();
    registry.Register<Nodes::LogNode>();
    registry.Register<Nodes::OutletNode>();
    registry.Register<Nodes::RandomChoiceNode>();
    registry.Register<Nodes::SubgraphNode>();
}

} // namespace Tarn::Plotweaver
