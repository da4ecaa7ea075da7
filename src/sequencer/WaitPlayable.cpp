/*
 * Ends the clip once frame time reaches its end, the exact end included.
 */
#include "sequencer/WaitPlayable.h"

namespace Tarn::Corvale::Sequencer
{

void WaitPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    if (frameInfo.time >= EndTime())
        SetState(PlayState::Finished);
}

} // namespace Tarn::Corvale::Sequencer
