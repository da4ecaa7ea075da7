#include "sequencer/BindAudioClipPlayable.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Tarn::Corvale::Sequencer
{

BindAudioClipPlayable::BindAudioClipPlayable(Data::BindAudioClipNode& node, ClipPlayable* prev)
    : BindAudioPlayable(node, prev)
{
    // Without a sound the clip has no length to time the clips after it by: it is left out.
    if (node.Clip() == nullptr)
        throw Engine::NullReferenceException(Engine::Format("Audio clip {0} has no audio clip set.", node.NodeID));
    _duration = node.Duration();
}

bool BindAudioClipPlayable::CheckContent() const
{
    // The clip was set when the playable was made; this catches one destroyed since.
    const Data::BindAudioClipNode& node = ClipNode();
    if (node.Clip() != nullptr)
        return true;
    Log().Error(&node, "Audio clip {0} has no audio clip to play and was finished", node.NodeID);
    return false;
}

void BindAudioClipPlayable::SetupAudioSource(Engine::AudioSource& source)
{
    source.SetClip(ClipNode().Clip());
}

} // namespace Tarn::Corvale::Sequencer
