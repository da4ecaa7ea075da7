#pragma once
// FrameInfo: what one frame step of a sequence player hands down its tree of playables. Playables
// read only `time`; the other fields are informational.

namespace Tarn::Corvale::Sequencer
{

class FrameInfo
{
public:
    /// Frame steps since the last time reset; the first step after a reset is 1.
    int updateId = 0;
    /// Seconds on the sequence's clock: scaled game time since the player's start mark.
    float time = 0;
    /// `time` of the previous step.
    float lastTime = 0;
    /// time - lastTime.
    float deltaTime = 0;
    /// The engine's time scale at this step.
    float timeScale = 0;
};

} // namespace Tarn::Corvale::Sequencer
