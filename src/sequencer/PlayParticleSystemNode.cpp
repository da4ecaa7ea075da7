/*
 * Registers the particle clip's fields and menu entry, and builds its playable after removing what
 * an earlier run left behind.
 */
#include "sequencer/PlayParticleSystemNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/ParticleSystemPlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(PlayParticleSystemNode)
{
    // leftInstance_ is not registered, because it refers to an object of the running scene and not
    // to authored data.
    type.Field("_duration", &PlayParticleSystemNode::_duration)
        .Field("_startTime", &PlayParticleSystemNode::_startTime)
        .Field("_startTimeUse", &PlayParticleSystemNode::_startTimeUse)
        .Field("binder", &PlayParticleSystemNode::binder)
        .Field("_template", &PlayParticleSystemNode::_template)
        .Field("_cleanOnFinished", &PlayParticleSystemNode::_cleanOnFinished)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Play Particle System", SequenceGraph::StaticType()));
}

ClipPlayablePtr PlayParticleSystemNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    // The copy may already be gone, for instance destroyed along with its parent, in which case
    // there is nothing to destroy.
    if (Engine::SceneObject* left = leftInstance_.GetIfPresent())
        Engine::Destroy(*left);
    // Cleared so that the next call does not destroy the same object again.
    leftInstance_ = nullptr;
    return storage.Make<ParticleSystemPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
