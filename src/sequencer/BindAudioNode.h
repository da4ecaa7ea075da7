#pragma once
// BindAudioNode: the base of the clips that play a sound on the target through an audio source,
// either one spawned from the pool of a source template or a bare source added to the target. The
// volume curve applies as `_volumeUse` says (None: the source's own volume; Fixed: the curve at 0,
// once; Dynamic: the curve at the seconds since the clip's start, every frame). The clip's length
// is the authored fixed duration or the length of what it plays.

#include "sequencer/BindNode.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Curve.h"

namespace Tarn::Corvale::Sequencer::Data
{

class BindAudioNode : public BindNode
{
    TARN_OBJECT(BindAudioNode, BindNode, "Tarn.Corvale.Sequencer.Data.BindAudioNode")

public:
    /// The audio source on an object template that playing sources are spawned from; null for a bare
    /// source added to the target.
    Engine::AudioSource* SourceTemplate() const noexcept { return _sourceTemplate.GetIfPresent(); }
    /// The output group of the playing source; null keeps the source's own.
    Engine::AudioMixerGroup* Mixer() const noexcept { return _mixer.GetIfPresent(); }
    CurveUse VolumeUse() const noexcept { return _volumeUse; }
    const Engine::AnimationCurve& Volume() const noexcept { return _volume; }
    Data::DurationUse DurationUse() const noexcept { return _durationUse; }
    float FixedDuration() const noexcept { return _fixedDuration; }

    void SetSourceTemplate(Engine::AudioSource* sourceTemplate) { _sourceTemplate = sourceTemplate; }
    void SetMixer(Engine::AudioMixerGroup* mixer) { _mixer = mixer; }
    void SetVolume(CurveUse use, Engine::AnimationCurve volume)
    {
        _volumeUse = use;
        _volume = std::move(volume);
    }
    void SetDuration(Data::DurationUse use, float fixedDuration) noexcept
    {
        _durationUse = use;
        _fixedDuration = fixedDuration;
    }

protected:
    Engine::Ref<Engine::AudioSource> _sourceTemplate;
    Engine::Ref<Engine::AudioMixerGroup> _mixer;
    CurveUse _volumeUse = CurveUse::None;
    Engine::AnimationCurve _volume;
    Data::DurationUse _durationUse = DurationUse::ClipLength;
    float _fixedDuration = 0;
};

} // namespace Tarn::Corvale::Sequencer::Data
