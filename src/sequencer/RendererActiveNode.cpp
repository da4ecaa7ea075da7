/*
 * Registers the node's flag and menu entry, and applies the flag to the target's renderers when
 * the instant clip finishes.
 */
#include "sequencer/RendererActiveNode.h"

#include "platform/render/Renderer.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(RendererActiveNode)
{
    type.Field("_active", &RendererActiveNode::_active)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Renderer Active", SequenceGraph::StaticType()));
}

void RendererActiveNode::PerformInstantAction()
{
    // The list can still hold destroyed components, which are skipped. The cast also matches
    // classes derived from Renderer, and a target without one is left unchanged.
    for (const auto& component : Target().Components())
        if (!component->IsDestroyed())
            if (auto* renderer = dynamic_cast<Engine::Renderer*>(component.get()))
                renderer->SetEnabled(_active);
}

} // namespace Tarn::Corvale::Sequencer::Data
