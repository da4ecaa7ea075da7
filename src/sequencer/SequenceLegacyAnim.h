#pragma once
// SequenceLegacyAnim: plays clips of the object's legacy Animation component on numbered layers, so
// that several clips run at once on different parts of one rig. Each layer may be limited to its
// mixing transforms (`_layerMixes[layer]`: subtrees of the rig; none means the whole rig). The
// sequencer's cross-fade animation clip plays through it on layer 0.
//
// A clip plays on a layer as the state named the clip's name followed by the layer number ("Walk"
// on layer 1 is "Walk1"), so one clip can run on two layers at once. Those names can collide
// ("Walk1" on layer 0 and "Walk" on layer 10 are both "Walk10"): a clip whose name is taken by a
// state of another clip is reported as an error naming both clips and is not played; the earlier
// state stays. Fade times are accepted and not used: switches are immediate.
//
// When created it plays `_initialClips[i]` (where present) on layer i.

#include "platform/animation/Animation.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

#include <string>
#include <vector>

namespace Tarn::Sequencer
{

class SequenceLegacyAnim : public Engine::Component
{
    TARN_OBJECT(SequenceLegacyAnim, Engine::Component, "Tarn.Sequencer.SequenceLegacyAnim")

public:
    struct MixingTransformSet
    {
        std::vector<Engine::Ref<Engine::Transform>> _transforms;
        static void DescribeRecord(Engine::RecordBuilder<MixingTransformSet>& record);
    };

    /// Prepares the clip for the layer and plays its state, stopping the other states of that layer.
    void PlayOnLayer(int layer, Engine::AnimationClip& clip, Engine::WrapMode wrapMode, float fadeTime);
    /// Plays `clip` once on the layer (wrap mode Default), then `restingClip` looping.
    void PlayQueueOnLayer(int layer, Engine::AnimationClip& clip, Engine::AnimationClip& restingClip, float fadeTime);
    /// Registers the clip's state for the layer (layer, wrap mode, the layer's mixing transforms) and
    /// returns its name; "" when the name is taken by another clip's state (logged). A layer without
    /// an entry in `_layerMixes` raises IndexOutOfRangeException and registers nothing.
    std::string SetupClipForLayer(int layer, Engine::AnimationClip& clip, Engine::WrapMode wrapMode);
    /// Runs CleanClips once, `delayTime` seconds of game time later.
    void ScheduleClean(float delayTime);
    /// Removes every clip that has no playing state from the Animation.
    void CleanClips();

    Engine::Animation* Anim() const noexcept { return _anim.GetIfPresent(); }
    const std::vector<MixingTransformSet>& LayerMixes() const noexcept { return _layerMixes; }
    void SetLayerMixes(std::vector<MixingTransformSet> mixes) { _layerMixes = std::move(mixes); }
    void SetInitialClips(std::vector<Engine::Ref<Engine::AnimationClip>> clips) { _initialClips = std::move(clips); }

protected:
    void OnCreate() override;

private:
    std::vector<MixingTransformSet> _layerMixes;
    std::vector<Engine::Ref<Engine::AnimationClip>> _initialClips;
    Engine::Ref<Engine::Animation> _anim;
    // Scratch lists of the clean-up, kept so that cleaning allocates nothing once they have grown.
    std::vector<const Engine::AnimationClip*> clipsToClean_;
    std::vector<const Engine::AnimationClip*> playingClips_;
};

} // namespace Tarn::Sequencer
