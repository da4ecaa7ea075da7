#pragma once
// How the sequence nodes start a run on a sequence player.

#include "sequencer/SequencePlayer.h"
#include "story/nodes/NodeListener.h"

namespace Tarn::Corvale::Vignette::Data
{

/// Plays `sequence` on `player` and tells whether that started a run. Play starts none without a
/// sequence, or when the sequence cannot be converted; the player may then still be running an
/// earlier run, which is not the caller's. A run that started may have ended inside Play already.
inline bool PlayRun(Sequencer::SequencePlayer& player, Sequencer::Data::SequenceGraph* sequence, bool loop)
{
    bool started = false;
    NodeListener<> onStarted;
    onStarted.Attach(player, player.Started(), [&started] { started = true; });
    player.Play(sequence, loop);
    return started;
}

} // namespace Tarn::Corvale::Vignette::Data
