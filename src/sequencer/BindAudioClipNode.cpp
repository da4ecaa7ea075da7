/*
 * Registers the single-clip node's field and menu entry, reports its length, and makes its
 * playable.
 */
#include "sequencer/BindAudioClipNode.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/BindAudioClipPlayable.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(BindAudioClipNode)
{
    type.Field("_clip", &BindAudioClipNode::_clip)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Bind Audio Clip", SequenceGraph::StaticType()));
}

float BindAudioClipNode::Duration() const
{
    // A fixed duration is returned before the clip is looked at, so it is reported even when no
    // clip is set.
    if (_durationUse == DurationUse::Fixed)
        return _fixedDuration;
    const Engine::AudioClip* clip = Clip();
    return clip != nullptr ? clip->Length() : 0.0f;
}

ClipPlayablePtr BindAudioClipNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    // The playable's constructor throws when the node has no clip, even with a fixed duration, so
    // the 0 that Duration() gives then never becomes a playable's length.
    return storage.Make<BindAudioClipPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
