#pragma once
// WaitPlayable: the playable of a wait clip. It finishes at the first processed frame at or after
// its end and drives nothing.

#include "sequencer/ClipPlayable.h"
#include "sequencer/WaitNode.h"

namespace Tarn::Corvale::Sequencer
{

class WaitPlayable : public ClipPlayable
{
public:
    WaitPlayable(Data::WaitNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;

protected:
    PlayState OnPlayStateChanged(PlayState value) override { return value; }
};

} // namespace Tarn::Corvale::Sequencer
