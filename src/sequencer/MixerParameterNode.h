#pragma once
// MixerParameterNode (menu "Adjust Mixer Parameter"): moves an exposed mixer parameter from the value
// it holds when the clip starts to `_target` over the clip's duration, linearly (CurveUse None or
// Fixed) or along `_curve` over the clip's normalized time (Dynamic: start + curve(w) x (target -
// start), the curve's value not clamped). The parameter ends exactly at `_target`.

#include "sequencer/ClipNode.h"

#include "platform/math/Curve.h"
#include "presentation/AudioMixerParameter.h"

namespace Tarn::Corvale::Sequencer::Data
{

class MixerParameterNode : public ClipNode
{
    TARN_OBJECT(MixerParameterNode, ClipNode, "Tarn.Corvale.Sequencer.Data.MixerParameterNode")

public:
    float StartTime() const override { return _startTime; }
    TimeUse StartTimeUse() const override { return _startTimeUse; }
    float Duration() const override { return _duration; }
    void SetStartTime(float startTime) noexcept { _startTime = startTime; }
    void SetStartTimeUse(TimeUse use) noexcept { _startTimeUse = use; }
    void SetDuration(float duration) noexcept { _duration = duration; }

    Audio::AudioMixerParameter* MixerParameter() const noexcept { return _mixerParameter.GetIfPresent(); }
    void SetMixerParameter(Audio::AudioMixerParameter* parameter) { _mixerParameter = parameter; }
    float Target() const noexcept { return _target; }
    void SetTarget(float target) noexcept { _target = target; }
    Data::CurveUse CurveUse() const noexcept { return _curveUse; }
    const Engine::AnimationCurve& Curve() const noexcept { return _curve; }
    void SetCurve(Data::CurveUse use, Engine::AnimationCurve curve)
    {
        _curveUse = use;
        _curve = std::move(curve);
    }

    /// A MixerParameterPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    float _startTime = 0;
    TimeUse _startTimeUse = TimeUse::Fixed;
    float _duration = 0;
    Engine::Ref<Audio::AudioMixerParameter> _mixerParameter;
    float _target = 0;
    Data::CurveUse _curveUse = CurveUse::None;
    Engine::AnimationCurve _curve;
};

} // namespace Tarn::Corvale::Sequencer::Data
