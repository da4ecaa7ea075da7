/*
 * Fills the type registry with what sequences need, in a single call. The types of the libraries
 * used come first, then the graph, its nodes and the player, and the clip kinds last;
 * SequencerNode goes in ahead of the node types that derive from it.
 */
#include "sequencer/SequencerTypes.h"

#include "sequencer/ClipTypes.h"

#include "animation/AnimationTypes.h"
#include "presentation/PresentationTypes.h"
#include "input/InputTypes.h"
#include "platform/core/TypeInfo.h"
#include "sequencer/BindNode.h"
#include "sequencer/ClipNode.h"
#include "sequencer/InstantBindNode.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequenceOpenNode.h"
#include "sequencer/SequencePlayer.h"
#include "sequencer/SequencerNode.h"
#include "sequencer/TrackNode.h"
#include "sequencer/TweenNode.h"
#include "sequencer/WaitNode.h"

namespace Tarn::Corvale::Sequencer
{

void RegisterSequencerTypes()
{
    // There is no guard here: a repeated call runs each registration again, so whatever is added
    // must tolerate being registered twice.
    Animation::RegisterAnimationTypes();
    RegisterPresentationTypes();
    Input::RegisterInputTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Data::SequenceGraph>();
    registry.Register<Data::SequencerNode>();
    registry.Register<Data::SequenceOpenNode>();
    registry.Register<Data::TrackNode>();
    registry.Register<Data::ClipNode>();
    registry.Register<Data::BindNode>();
    registry.Register<Data::InstantBindNode>();
    registry.Register<Data::WaitNode>();
    registry.Register<Data::TweenNode>();
    registry.Register<SequencePlayer>();
    RegisterClipTypes();
}

} // namespace Tarn::Corvale::Sequencer
