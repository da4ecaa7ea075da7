#include "sequencer/InstantPlayable.h"

namespace Tarn::Corvale::Sequencer
{

InstantPlayable::InstantPlayable(Data::IInstantNode& node, ClipPlayable* prev)
    : ClipPlayable(&node.GetClipNode(), prev), node_(node)
{
}

void InstantPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    if (frameInfo.time >= EndTime())
        SetState(PlayState::Finished);
}

PlayState InstantPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    // The node is reached through the kept handle, so a node whose memory is gone raises instead of
    // being called.
    if (value == PlayState::Finished)
    {
        Source();
        node_.PerformInstantAction();
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
