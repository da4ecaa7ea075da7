/*
 * Plays legacy animation clips on numbered layers by giving each pair of clip and layer its own
 * named state. Both play methods go through SetupClipForLayer, which registers the state and
 * returns its name, or an empty one when the name is taken. CleanClips, called directly or through
 * ScheduleClean, later removes the clips that no enabled state uses. The Animation is looked up in
 * OnCreate, so these calls need it to have run.
 */
#include "sequencer/SequenceLegacyAnim.h"

#include "core/NotifyManager.h"
#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"

#include <algorithm>

namespace Tarn::Sequencer
{

void SequenceLegacyAnim::MixingTransformSet::DescribeRecord(Engine::RecordBuilder<MixingTransformSet>& record)
{
    record.Field("_transforms", &MixingTransformSet::_transforms);
}

TARN_DEFINE_TYPE(SequenceLegacyAnim)
{
    // CleanClips is registered as a method because ScheduleClean invokes it by that name; the two
    // strings must match.
    type.Field("_layerMixes", &SequenceLegacyAnim::_layerMixes)
        .Field("_initialClips", &SequenceLegacyAnim::_initialClips)
        .Method("CleanClips", &SequenceLegacyAnim::CleanClips);
}

void SequenceLegacyAnim::OnCreate()
{
    _anim = GetComponent<Engine::Animation>();
    // The index is the layer, so an absent entry is skipped without shifting the rest: with {none,
    // Walk}, Walk plays on layer 1. A clip beyond the end of `_layerMixes` raises.
    for (std::size_t i = 0; i < _initialClips.size(); ++i)
        if (Engine::AnimationClip* clip = _initialClips[i].GetIfPresent())
            PlayOnLayer(static_cast<int>(i), *clip, Engine::WrapMode::Default, 0);
}

std::string SequenceLegacyAnim::SetupClipForLayer(int layer, Engine::AnimationClip& clip, Engine::WrapMode wrapMode)
{
    // The sign is tested first, since a negative layer cast to size_t would become a huge number.
    if (layer < 0 || static_cast<std::size_t>(layer) >= _layerMixes.size())
        throw Engine::IndexOutOfRangeException();
    Engine::Animation& anim = *_anim;
    std::string name = clip.Name() + std::to_string(layer);
    // Looked up before AddClip, because afterwards the name would exist in any case and a new
    // state could not be told from an old one.
    Engine::AnimationState* existing = anim.GetState(name);
    if (existing != nullptr && existing->Clip() != &clip)
    {
        const Engine::AnimationClip* taken = existing->Clip();
        Core::LoggerOf<SequenceLegacyAnim>().Error(
            this, "The state name {0} of clip {1} on layer {2} is taken by clip {3} on layer {4}; {1} is not played.",
            name, clip.Name(), layer, taken != nullptr ? taken->Name() : std::string("<null>"), existing->Layer());
        return {};
    }
    Engine::AnimationState& state = anim.AddClip(clip, name);
    state.SetLayer(layer);
    // Set on each call, so a clip registered earlier takes the wrap mode of the latest one.
    state.SetWrapMode(wrapMode);
    // A state registered before already has its layer's mixing transforms.
    if (existing == nullptr)
        for (const auto& mix : _layerMixes[static_cast<std::size_t>(layer)]._transforms)
            if (Engine::Transform* transform = mix.GetIfPresent())
                state.AddMixingTransform(*transform, true);
    return name;
}

void SequenceLegacyAnim::PlayOnLayer(int layer, Engine::AnimationClip& clip, Engine::WrapMode wrapMode, float)
{
    const std::string name = SetupClipForLayer(layer, clip, wrapMode);
    if (!name.empty())
        _anim->Play(name, Engine::PlayMode::StopSameLayer);
}

void SequenceLegacyAnim::PlayQueueOnLayer(int layer, Engine::AnimationClip& clip, Engine::AnimationClip& restingClip,
                                          float)
{
    const std::string name = SetupClipForLayer(layer, clip, Engine::WrapMode::Default);
    const std::string resting = SetupClipForLayer(layer, restingClip, Engine::WrapMode::Loop);
    if (!name.empty())
        _anim->Play(name, Engine::PlayMode::StopSameLayer);
    // Checked separately from the first clip: if that one was refused, the resting clip is still
    // queued.
    if (!resting.empty())
        _anim->PlayQueued(resting, Engine::QueueMode::CompleteOthers);
}

void SequenceLegacyAnim::ScheduleClean(float delayTime)
{
    Invoke("CleanClips", delayTime);
}

void SequenceLegacyAnim::CleanClips()
{
    Engine::Animation& anim = *_anim;
    // Clips are collected first and removed afterwards, so the state list does not change while it
    // is being walked.
    for (const auto& state : anim.States())
    {
        clipsToClean_.push_back(state->Clip());
        if (state->Enabled())
            playingClips_.push_back(state->Clip());
    }
    // Erases every entry of the clip, not just one. If Walk is enabled as "Walk0" and idle as
    // "Walk1", it is listed twice and both entries go, so RemoveClip is not called for a clip
    // still in use.
    for (const Engine::AnimationClip* playing : playingClips_)
        std::erase(clipsToClean_, playing);
    for (const Engine::AnimationClip* clip : clipsToClean_)
        if (clip != nullptr)
            anim.RemoveClip(*clip);
    // clear() keeps the capacity for the next clean-up, and the lists must be empty by then
    // because the loop above only appends.
    clipsToClean_.clear();
    playingClips_.clear();
}

} // namespace Tarn::Sequencer
