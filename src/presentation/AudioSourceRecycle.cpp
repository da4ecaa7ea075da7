/*
 * Takes audio sources from the application's pool and gives them back, by explicit call or by a
 * check made each frame. SpawnFromPool finds the stored template behind a source and uses it as
 * the pool's key, while Recycle restores the template's settings before the hand-back. The frame
 * check works on the source that OnAwake looked up.
 */
#include "presentation/AudioSourceRecycle.h"

#include "app/CorvaleApp.h"
#include "platform/assets/Project.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Audio
{

TARN_DEFINE_TYPE(AudioSourceRecycle) {}

Engine::AudioSource* AudioSourceRecycle::SpawnFromPool(Engine::AudioSource* sourceTemplate, Engine::SceneObject* parent)
{
    Pooling::PoolManager* pool = AppPool();
    Engine::Project* project = Engine::Project::CurrentOrNull();
    // Tested before the lookup below, which dereferences both the project and the template.
    if (pool == nullptr || project == nullptr || !Engine::IsPresent(sourceTemplate))
        return nullptr;
    // The template source is a prototype of a stored template; the pool is keyed by that template.
    auto* objectTemplate = dynamic_cast<Engine::ObjectTemplate*>(project->Assets().MainObjectOf(*sourceTemplate));
    if (objectTemplate == nullptr)
        return nullptr;
    return pool->Spawn<Engine::AudioSource>(objectTemplate, Engine::Vector3::Zero(), Engine::Quaternion::Identity(),
                                            parent);
}

void AudioSourceRecycle::Recycle(Engine::AudioSource* element, Engine::AudioSource* sourceTemplate)
{
    if (!Engine::IsPresent(element))
        return;
    // The reset precedes the hand-back, while the element is still the caller's. With an absent
    // template it does nothing, yet the element still returns to the pool.
    ResetToTemplate(element, sourceTemplate);
    if (Pooling::PoolManager* pool = AppPool())
        pool->Recycle(element);
}

void AudioSourceRecycle::ResetToTemplate(Engine::AudioSource* element, Engine::AudioSource* sourceTemplate)
{
    if (!Engine::IsPresent(element) || !Engine::IsPresent(sourceTemplate))
        return;
    element->SetOutputGroup(sourceTemplate->OutputGroup());
    element->SetVolume(sourceTemplate->Volume());
    element->SetPitch(sourceTemplate->Pitch());
    element->SetClip(sourceTemplate->Clip());
    element->SetLoop(sourceTemplate->Loop());
}

void AudioSourceRecycle::OnAwake()
{
    _source = GetComponent<Engine::AudioSource>();
}

void AudioSourceRecycle::OnFrame()
{
    // A paused sound has not ended: its owner resumes it later.
    const Engine::AudioSource* source = _source.GetIfPresent();
    // A source that was never started also counts as ended here, so without a time limit it must
    // be playing before its first frame check.
    if (!_useMaxTime && source != nullptr && !source->IsPlaying() && !source->IsPaused())
        InternalRecycle();
}

} // namespace Tarn::Corvale::Audio
