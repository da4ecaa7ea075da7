#pragma once
// AnimationState: one clip registered on an Animation component under a name. It has a layer, a wrap
// mode, a weight, a speed and a time (seconds; NormalizedTime is time / length), and plays while
// enabled. Mixing transforms limit what it drives to subtrees of the rig; without any it drives
// every property its clip animates. States belong to their Animation; Animation.h says how they
// are played, faded and blended.

#include "platform/animation/AnimationClip.h"
#include "platform/world/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class AnimationState
{
public:
    const std::string& Name() const noexcept { return name_; }
    AnimationClip* Clip() const noexcept { return clip_.GetIfPresent(); }
    /// The clip's length, 0 once the clip is gone.
    float Length() const noexcept;

    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer) noexcept { layer_ = layer; }
    /// `Default` takes the clip's wrap mode, and `Once` when that is `Default` too.
    WrapMode GetWrapMode() const noexcept { return wrapMode_; }
    void SetWrapMode(WrapMode mode) noexcept { wrapMode_ = mode; }
    /// The wrap mode that applies (see GetWrapMode).
    WrapMode EffectiveWrapMode() const noexcept;
    /// The same for the state's clip `clip` (known present).
    WrapMode EffectiveWrapMode(const AnimationClip& clip) const noexcept;

    float Weight() const noexcept { return weight_; }
    void SetWeight(float weight) noexcept { weight_ = weight; }
    float Speed() const noexcept { return speed_; }
    void SetSpeed(float speed) noexcept { speed_ = speed; }
    float Time() const noexcept { return time_; }
    void SetTime(float seconds) noexcept { time_ = seconds; }
    /// Time / length; 0 for a clip of length 0.
    float NormalizedTime() const noexcept;
    void SetNormalizedTime(float share) noexcept { time_ = share * Length(); }
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled) noexcept { enabled_ = enabled; }

    /// Limits the state to `mix` and, with `recursive`, everything below it.
    void AddMixingTransform(Transform& mix, bool recursive = true);
    void RemoveMixingTransform(Transform& mix);

private:
    friend class Animation;

    struct Mix
    {
        Ref<Transform> root;
        bool recursive = true;
    };
    // One curve of the clip bound to one channel of its Animation.
    struct Binding
    {
        std::size_t curve = 0;
        std::size_t channel = 0;
        Ref<Transform> owner;
        bool active = true;
    };

    AnimationState(std::string name, AnimationClip& clip) : name_(std::move(name)), clip_(clip) {}
    void UpdateActiveBindings();
    // The time at which `clip` (the state's, present) is sampled, after the wrap mode.
    float SampleTime(const AnimationClip& clip) noexcept;

    std::string name_;
    Ref<AnimationClip> clip_;
    int layer_ = 0;
    WrapMode wrapMode_ = WrapMode::Default;
    float weight_ = 0;
    float speed_ = 1;
    float time_ = 0;
    bool enabled_ = false;
    std::vector<Mix> mixes_;
    std::vector<Binding> bindings_;
    // Changes whenever the active bindings may have changed; unique over every state, so a state made
    // where an earlier one lived never looks like it.
    std::uint64_t bindingsStamp_ = 0;

    // Fading toward `fadeTarget_` by `fadeRate_` weight per second; stopped on reaching 0 with
    // `stopWhenFaded_`.
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
    // Waiting to play once the other states of its layer have ended.
    bool queued_ = false;
    // (Re)started and not sampled since: its time does not advance at its first sampling.
    bool fresh_ = false;
    // Reached its end this frame (wrap Once): sampled at the end, then stopped.
    bool endsThisFrame_ = false;
    // This frame's clip, read once per sampling; null when the state does not play this frame.
    const AnimationClip* frameClip_ = nullptr;
    // The time at which this frame samples the clip (after the wrap mode).
    float frameTime_ = 0;
    // The whole number of clip lengths (or of back-and-forth runs) the last wrapped time was past.
    double wrapLengths_ = 0;
};

} // namespace Engine
