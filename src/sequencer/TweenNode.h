#pragma once
// TweenNode (menu "Tween"): drives every tween on the target from a start progress to an end
// progress over the clip's duration. The tweens always end exactly at the end progress, also when
// the clip is skipped or its run is stopped before it.

#include "sequencer/BindNode.h"

#include <string>

namespace Tarn::Corvale::Sequencer::Data
{

class TweenNode : public BindNode
{
    TARN_OBJECT(TweenNode, BindNode, "Tarn.Corvale.Sequencer.Data.TweenNode")

public:
    float Duration() const override { return _duration; }
    float StartProgress() const noexcept { return _startProgress; }
    float EndProgress() const noexcept { return _endProgress; }
    void SetDuration(float duration) noexcept { _duration = duration; }
    void SetStartProgress(float progress) noexcept { _startProgress = progress; }
    void SetEndProgress(float progress) noexcept { _endProgress = progress; }

    /// "{binder}\nChange : {start}->{end}".
    std::string ToViewString() const;
    /// A TweenPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    float _duration = 0;
    float _startProgress = 0;
    float _endProgress = 1;
};

} // namespace Tarn::Corvale::Sequencer::Data
