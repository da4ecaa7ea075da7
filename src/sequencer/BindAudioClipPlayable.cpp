#include "sequencer/BindAudioClipPlayable.h"

namespace Tarn::Corvale::Sequencer
{

BindAudioClipPlayable::BindAudioClipPlayable(Data::BindAudioClipNode& node, ClipPlayable* prev)
    : BindAudioPlayable(node, prev)
{
    _duration = node.Duration();
}

bool BindAudioClipPlayable::CheckContent() const
{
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
