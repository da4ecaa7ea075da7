#pragma once
// AudioMixerParameter: names one exposed parameter of an audio mixer (a bus level, a filter cutoff),
// so that sequences and tweens can move it without knowing the mixer. Values pass to and from the
// mixer unchanged (decibels for level parameters). Asset menu "Audio/Mixer Parameter", default file
// name "NewMixerParameter.asset".
//
// The operations never throw: with no mixer or no parameter name they log an error ("Mixer or
// parameter is unset. Cannot set parameter." and the like), and a name the mixer does not expose
// logs the warning "Parameter {0} not found in Mixer {1}"; the asset is the context of both.

#include "core/Notify.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <string>

namespace Tarn::Corvale::Audio
{

class AudioMixerParameter : public Engine::Object
{
    TARN_OBJECT(AudioMixerParameter, Engine::Object, "Tarn.Corvale.Audio.AudioMixerParameter")

public:
    const std::string& Parameter() const noexcept { return _parameter; }
    /// Whether interpolations should treat the value as decibels (authoring hint; true by default).
    bool DecibleScale() const noexcept { return _decibleScale; }
    Engine::AudioMixer* Mixer() const noexcept { return _mixer.GetIfPresent(); }

    /// For parameters made in code.
    void SetTarget(Engine::AudioMixer* mixer, std::string parameter);

    /// Overrides the mixer's value of the parameter.
    void Set(float value);
    /// The mixer's current value of the parameter; 0 when it cannot be read.
    float Get() const;
    /// Hands the parameter back to the mixer's own (snapshot) control.
    void Clear();

    static const Core::Notify& Log();

private:
    // The mixer when it and the name are set; otherwise logs "... Cannot {verb} parameter.".
    Engine::AudioMixer* Target(const char* verb) const;
    void WarnNotFound(const Engine::AudioMixer& mixer) const;

    Engine::Ref<Engine::AudioMixer> _mixer;
    std::string _parameter;
    bool _decibleScale = true;
};

} // namespace Tarn::Corvale::Audio
