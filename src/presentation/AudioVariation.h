#pragma once
// AudioVariation: shapes the random volume and pitch of an audio bank's sounds. Each curve maps a
// uniform random sample in [0, 1] to a factor, so the curve's shape is the distribution.
// Asset menu "Audio/Variation", default file name "NewAudioVariation.asset".

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Curve.h"

namespace Tarn::Corvale::Audio
{

class AudioVariation : public Engine::Object
{
    TARN_OBJECT(AudioVariation, Engine::Object, "Tarn.Corvale.Audio.AudioVariation")

public:
    float GetVolume(float sample) const { return _volume.Evaluate(sample); }
    float GetPitch(float sample) const { return _pitch.Evaluate(sample); }

    /// For variations made in code.
    void SetCurves(Engine::AnimationCurve volume, Engine::AnimationCurve pitch);

private:
    Engine::AnimationCurve _volume;
    Engine::AnimationCurve _pitch;
};

} // namespace Tarn::Corvale::Audio
