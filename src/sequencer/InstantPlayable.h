#pragma once
// InstantPlayable: the playable of an instant clip. It finishes at the first processed frame at or
// after its time, and performs the node's action when it is finished, so the action runs exactly
// once per run: at its time, or when the run is stopped or replaced before it (and again on each
// loop).

#include "sequencer/ClipPlayable.h"
#include "sequencer/InstantBindNode.h"

namespace Tarn::Corvale::Sequencer
{

class InstantPlayable : public ClipPlayable
{
public:
    InstantPlayable(Data::IInstantNode& node, ClipPlayable* prev);

    void ProcessFrame(const FrameInfo& frameInfo) override;

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::IInstantNode& node_;
};

} // namespace Tarn::Corvale::Sequencer
