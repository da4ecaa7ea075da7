/*
 * Carries one sound clip from binding through playback to release. A frame step either ends the
 * clip, or makes sure a source is bound and sounding. The source reference and the pool flag are
 * shared by binding and clean-up: binding sets them, clean-up clears them, so a later run binds
 * afresh. ProcessFrame ends a clip only by setting Finished; giving the source back is left to
 * OnPlayStateChanged.
 */
#include "sequencer/BindAudioPlayable.h"

#include "platform/world/SceneObject.h"
#include "platform/world/World.h"
#include "presentation/AudioSourceRecycle.h"

namespace Tarn::Corvale::Sequencer
{

bool BindAudioPlayable::BindToAudioSource()
{
    Data::BindAudioNode& node = Node();
    Engine::SceneObject& target = node.Target();
    Engine::AudioSource* source = nullptr;
    if (Engine::AudioSource* sourceTemplate = node.SourceTemplate())
    {
        source = Audio::AudioSourceRecycle::SpawnFromPool(sourceTemplate, &target);
        // Leaves before either field is set, so the clean-up on Finished finds nothing to give
        // back.
        if (source == nullptr)
        {
            Log().Error(&node, "Audio clip {0} could not spawn a source from template {1} and was finished",
                        node.NodeID, sourceTemplate->Name());
            return false;
        }
        _generatedFromSourceTemplate = true;
    }
    else
    {
        source = &target.AddComponent<Engine::AudioSource>();
    }
    _controlledAudioSource = source;
    if (Engine::AudioMixerGroup* mixer = node.Mixer())
        source->SetOutputGroup(mixer);
    _dynamicVolume = node.VolumeUse() == Data::CurveUse::Dynamic;
    // A Fixed curve keeps this value; a Dynamic one is evaluated at the clip's own time from the
    // next frame on.
    if (node.VolumeUse() != Data::CurveUse::None)
        source->SetVolume(node.Volume().Evaluate(0));
    return true;
}

// With the audio clock at 100, a clip start of 2 and a time of 2.25, the start is scheduled at
// 99.75. SetupAudioSource must come before the loop test, which reads the clip it loaded.
void BindAudioPlayable::StartPlayback(Engine::AudioSource& source, float time)
{
    const double audioNow = Engine::Time::AudioTime();
    SetupAudioSource(source);
    const Engine::AudioClip* clip = source.Clip();
    source.SetLoop(clip != nullptr && clip->Length() < _duration);
    // The moment on the audio clock that matches the clip's start: now, or just past.
    source.PlayScheduled(audioNow + static_cast<double>(StartTime()) - static_cast<double>(time));
}

void BindAudioPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    if (t < StartTime())
        return;
    Engine::AudioSource* source = _controlledAudioSource.GetIfPresent();
    // Checked before the end test so that a clip with nothing to play is reported even when its first
    // processed frame is already past its end.
    if (source == nullptr && !CheckContent())
    {
        SetState(PlayState::Finished);
        return;
    }
    // The end itself is still inside the window. A frame that lands past it finishes the clip
    // without binding a source.
    if (t > EndTime())
    {
        SetState(PlayState::Finished);
        return;
    }
    // Tells a source bound earlier, whose silence means it ended or was stopped, from one bound
    // below that has yet to start.
    const bool existed = source != nullptr;
    if (!existed)
    {
        if (!BindToAudioSource())
        {
            SetState(PlayState::Finished);
            return;
        }
        source = _controlledAudioSource.Get();
    }
    else if (_dynamicVolume)
    {
        source->SetVolume(Node().Volume().Evaluate(t - StartTime()));
    }
    if (source->IsPlaying())
        return;
    if (existed && Node().DurationUse() == Data::DurationUse::ClipLength)
        return;
    StartPlayback(*source, t);
}

void BindAudioPlayable::CleanUpAudioSource()
{
    // Both fields are copied and cleared first, so a second call does nothing, and the flag is
    // reset even when the source is already gone.
    Engine::AudioSource* source = _controlledAudioSource.GetIfPresent();
    _controlledAudioSource = nullptr;
    const bool generated = _generatedFromSourceTemplate;
    _generatedFromSourceTemplate = false;
    if (source == nullptr)
        return;
    if (source->IsPlaying())
        source->Stop();
    if (generated)
        Audio::AudioSourceRecycle::Recycle(source, Node().SourceTemplate());
    else
        Engine::Destroy(*source);
}

PlayState BindAudioPlayable::OnPlayStateChanged(PlayState value)
{
    // The switch has no default, so unknown values must be stopped here.
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        OnReset();
        CleanUpAudioSource();
        break;
    case PlayState::Playing:
        if (Engine::AudioSource* source = _controlledAudioSource.GetIfPresent(); source && State() == PlayState::Paused)
            source->UnPause();
        break;
    case PlayState::Paused:
        if (Engine::AudioSource* source = _controlledAudioSource.GetIfPresent(); source && source->IsPlaying())
            source->Pause();
        break;
    case PlayState::Finished:
        CleanUpAudioSource();
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
