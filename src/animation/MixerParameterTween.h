#pragma once
// MixerParameterTween: moves an exposed audio-mixer parameter from `_start` to `_end` by the curve's
// weight (clamped to [0, 1]), in the mixer's own units (decibels for levels). A parameter asset whose
// mixer or name is missing logs on each write; a tween without a parameter asset raises
// NullReferenceException when its progress is set.

#include "animation/TweenBase.h"

#include "presentation/AudioMixerParameter.h"

namespace Tarn::Corvale::Animation
{

class MixerParameterTween : public TweenBase
{
    TARN_OBJECT(MixerParameterTween, TweenBase, "Tarn.Corvale.Animation.MixerParameterTween")

public:
    Audio::AudioMixerParameter* MixerParameter() const noexcept { return _mixerParameter.GetIfPresent(); }
    void SetMixerParameter(Audio::AudioMixerParameter* parameter) { _mixerParameter = parameter; }
    float StartValue() const noexcept { return _start; }
    float EndValue() const noexcept { return _end; }
    void SetValues(float start, float end) noexcept
    {
        _start = start;
        _end = end;
    }

protected:
    void SetProgressInternal(float p) override;

private:
    Engine::Ref<Audio::AudioMixerParameter> _mixerParameter;
    float _start = 0;
    float _end = 0;
};

} // namespace Tarn::Corvale::Animation
