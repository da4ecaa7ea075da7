/*
 * Registers the tween clip's serialized fields and menu entry, renders its label and creates its
 * playable in the storage passed in.
 */
#include "sequencer/TweenNode.h"

#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/TweenPlayable.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(TweenNode)
{
    // The three quoted names are the fields' serialized keys, so renaming one detaches data saved
    // under the old key.
    type.Field("_duration", &TweenNode::_duration)
        .Field("_startProgress", &TweenNode::_startProgress)
        .Field("_endProgress", &TweenNode::_endProgress)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Tween", SequenceGraph::StaticType()));
}

std::string TweenNode::ToViewString() const
{
    return Engine::Format("{0}\nChange : {1}->{2}", _binder.ToString(), _startProgress, _endProgress);
}

ClipPlayablePtr TweenNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    return storage.Make<TweenPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
