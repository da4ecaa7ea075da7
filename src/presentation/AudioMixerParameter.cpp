/*
 * Sets, reads and clears one named parameter of an audio mixer. Each of these goes through Target,
 * which yields the mixer only when both mixer and name are set and otherwise logs an error,
 * leaving the caller nothing to do. When the mixer reports failure for the name, a warning is
 * logged instead.
 */
#include "presentation/AudioMixerParameter.h"

#include "core/NotifyManager.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Audio
{

TARN_DEFINE_TYPE(AudioMixerParameter)
{
    type.Field("_mixer", &AudioMixerParameter::_mixer)
        .Field("_parameter", &AudioMixerParameter::_parameter)
        .Field("_decibleScale", &AudioMixerParameter::_decibleScale)
        .Method("Set", &AudioMixerParameter::Set)
        .Method("Clear", &AudioMixerParameter::Clear);
}

const Core::Notify& AudioMixerParameter::Log()
{
    return Core::LoggerOf<AudioMixerParameter>();
}

void AudioMixerParameter::SetTarget(Engine::AudioMixer* mixer, std::string parameter)
{
    _mixer = mixer;
    _parameter = std::move(parameter);
}

void AudioMixerParameter::Set(float value)
{
    // A false return from the mixer is taken to mean that it has no such parameter.
    if (Engine::AudioMixer* mixer = Target("set"))
        if (!mixer->SetFloat(_parameter, value))
            WarnNotFound(*mixer);
}

float AudioMixerParameter::Get() const
{
    float value = 0;
    if (Engine::AudioMixer* mixer = Target("get"))
        if (!mixer->GetFloat(_parameter, value))
        {
            WarnNotFound(*mixer);
            // The failed call had the variable by reference, so it is reset to keep the result at
            // 0.
            value = 0;
        }
    return value;
}

void AudioMixerParameter::Clear()
{
    if (Engine::AudioMixer* mixer = Target("clear"))
        if (!mixer->ClearFloat(_parameter))
            WarnNotFound(*mixer);
}

Engine::AudioMixer* AudioMixerParameter::Target(const char* verb) const
{
    Engine::AudioMixer* mixer = _mixer.GetIfPresent();
    // An empty name is stopped here, so it is not passed on to the mixer.
    if (mixer == nullptr || _parameter.empty())
    {
        Log().Error(this, "Mixer or parameter is unset. Cannot {0} parameter.", verb);
        return nullptr;
    }
    return mixer;
}

void AudioMixerParameter::WarnNotFound(const Engine::AudioMixer& mixer) const
{
    Log().Warning(this, "Parameter {0} not found in Mixer {1}", _parameter, mixer.Name());
}

} // namespace Tarn::Corvale::Audio
