#pragma once
// WaitNode (menu "Wait"): a clip that only occupies time, typically to push back the clips after it
// that start relative to it.

#include "sequencer/ClipNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class WaitNode : public ClipNode
{
    TARN_OBJECT(WaitNode, ClipNode, "Tarn.Corvale.Sequencer.Data.WaitNode")

public:
    float StartTime() const override { return _startTime; }
    TimeUse StartTimeUse() const override { return _startTimeUse; }
    float Duration() const override { return _duration; }
    void SetStartTime(float startTime) noexcept { _startTime = startTime; }
    void SetStartTimeUse(TimeUse use) noexcept { _startTimeUse = use; }
    void SetDuration(float duration) noexcept { _duration = duration; }

    /// A WaitPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    float _startTime = 0;
    TimeUse _startTimeUse = TimeUse::Fixed;
    float _duration = 0;
};

} // namespace Tarn::Corvale::Sequencer::Data
