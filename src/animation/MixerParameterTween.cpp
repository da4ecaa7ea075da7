/*
 * Turns progress into a mixer value and sends it to the parameter asset before the base class
 * records the progress.
 */
#include "animation/MixerParameterTween.h"

#include "platform/math/Mathf.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Animation
{

TARN_DEFINE_TYPE(MixerParameterTween)
{
    type.Field("_mixerParameter", &MixerParameterTween::_mixerParameter)
        .Field("_start", &MixerParameterTween::_start)
        .Field("_end", &MixerParameterTween::_end);
}

void MixerParameterTween::SetProgressInternal(float p)
{
    // From -80 to 0, a weight of 0.25 sends -60.
    _mixerParameter->Set(Engine::Mathf::Lerp(_start, _end, Weight(p)));
    TweenBase::SetProgressInternal(p);
}

} // namespace Tarn::Corvale::Animation
