#pragma once
// AudioSourceRecycle: returns a pooled audio source to its pool once its sound has ended. Without a
// time limit (_useMaxTime false) it asks for the take-back on the first frame its source is neither
// playing nor paused; with the time limit in use only the limit applies (AutoRecycle).
//
// The static helpers spawn short-lived sources from an audio-source template (an audio source on
// an object template) through the application's pool manager and hand them back.

#include "pooling/AutoRecycle.h"

#include "platform/audio/AudioSource.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Audio
{

class AudioSourceRecycle : public Pooling::AutoRecycle
{
    TARN_OBJECT(AudioSourceRecycle, Pooling::AutoRecycle, "Tarn.Corvale.Audio.AudioSourceRecycle")

public:
    /// An instance of the template's object under `parent` at local position (0, 0, 0) with identity
    /// local rotation, from the application's pool manager; its audio source, or null when there is
    /// no manager, the template does not belong to an object template, or the pool yields nothing.
    static Engine::AudioSource* SpawnFromPool(Engine::AudioSource* sourceTemplate, Engine::SceneObject* parent);
    /// Resets the element to the template, then hands its object to the application's pool manager.
    static void Recycle(Engine::AudioSource* element, Engine::AudioSource* sourceTemplate);
    /// Copies output group, volume, pitch, clip and loop flag from the template, in that order.
    static void ResetToTemplate(Engine::AudioSource* element, Engine::AudioSource* sourceTemplate);

    /// The audio source on the same object, found when created.
    Engine::AudioSource* Source() const noexcept { return _source.GetIfPresent(); }

protected:
    void OnAwake() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::AudioSource> _source;
};

} // namespace Tarn::Corvale::Audio
