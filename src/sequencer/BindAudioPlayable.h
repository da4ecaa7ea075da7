#pragma once
// BindAudioPlayable: the base of the playables that play a sound through an audio source on the
// target. On the clip's first frame inside its window it binds a source (spawned from the node's
// source template's pool as a child of the target, or a bare source added to the target), routes it
// to the node's mixer group and applies the volume curve, then starts playback on the audio clock at
// the moment that matches the clip's start. A sound shorter than the clip loops; the clip's end cuts
// it. A clip whose length is its sound's plays once: a source stopped from outside is not restarted.
//
// Pausing the run pauses the source and playing on resumes it. Finishing or resetting stops the
// source and gives it back (to its pool, reset to the template, or by destroying the added source).
// A clip with nothing to play, or whose source template's pool yields no source, logs and finishes
// without sound, so a missing service never stalls the sequence.

#include "sequencer/BindAudioNode.h"
#include "sequencer/ClipPlayable.h"

namespace Tarn::Corvale::Sequencer
{

class BindAudioPlayable : public ClipPlayable
{
public:
    BindAudioPlayable(Data::BindAudioNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    /// StartTime plus the length fixed when the playable was made or last reset.
    float EndTime() const override { return StartTime() + _duration; }
    void ProcessFrame(const FrameInfo& frameInfo) override;

    /// The source playing this clip, or null.
    Engine::AudioSource* ControlledAudioSource() const noexcept { return _controlledAudioSource.GetIfPresent(); }
    /// Whether the source came from the template's pool.
    bool GeneratedFromSourceTemplate() const noexcept { return _generatedFromSourceTemplate; }

protected:
    /// Uninitalized resets, Playing resumes, Paused pauses, Finished stops and gives the source back.
    /// A value outside the enumeration raises ArgumentOutOfRangeException.
    PlayState OnPlayStateChanged(PlayState value) override;

    /// Whether there is something to play; when not, logs why (the clip then finishes silently).
    virtual bool CheckContent() const = 0;
    /// Loads what is to be played into the source.
    virtual void SetupAudioSource(Engine::AudioSource& source) = 0;
    /// The clip's length is decided anew (after a bank's new roll, for instance); called on reset
    /// before the source is given back.
    virtual void OnReset() {}

    Data::BindAudioNode& Node() const { return static_cast<Data::BindAudioNode&>(Source()); }

    /// The clip's length in seconds; set by the kind when made and on reset.
    float _duration = 0;

private:
    // False when the template's pool yielded no source (logged).
    bool BindToAudioSource();
    void StartPlayback(Engine::AudioSource& source, float time);
    void CleanUpAudioSource();

    bool _dynamicVolume = false;
    bool _generatedFromSourceTemplate = false;
    Engine::Ref<Engine::AudioSource> _controlledAudioSource;
};

} // namespace Tarn::Corvale::Sequencer
