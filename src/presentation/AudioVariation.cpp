/*
 * Describes the two curves as named fields for storage and lets code replace both together, moving
 * the given curves in.
 */
#include "presentation/AudioVariation.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Audio
{

TARN_DEFINE_TYPE(AudioVariation)
{
    type.Field("_volume", &AudioVariation::_volume).Field("_pitch", &AudioVariation::_pitch);
}

void AudioVariation::SetCurves(Engine::AnimationCurve volume, Engine::AnimationCurve pitch)
{
    _volume = std::move(volume);
    _pitch = std::move(pitch);
}

} // namespace Tarn::Corvale::Audio
