#pragma once
// CrossFadeAnimationNode (menu "Cross Fade Animation"): starts a legacy animation clip on layer 0 of
// the target's SequenceLegacyAnim, replacing what that layer plays. The clip's length is the time of
// the last key of `_curve` (its values are not used); the animation is never stopped by the clip.

#include "sequencer/BindNode.h"

#include "platform/animation/AnimationClip.h"
#include "platform/math/Curve.h"

namespace Tarn::Corvale::Sequencer::Data
{

class CrossFadeAnimationNode : public BindNode
{
    TARN_OBJECT(CrossFadeAnimationNode, BindNode, "Tarn.Corvale.Sequencer.Data.CrossFadeAnimationNode")

public:
    Engine::AnimationClip* Clip() const noexcept { return _clip.GetIfPresent(); }
    void SetClip(Engine::AnimationClip* clip) { _clip = clip; }
    const Engine::AnimationCurve& Curve() const noexcept { return _curve; }
    void SetCurve(Engine::AnimationCurve curve) { _curve = std::move(curve); }

    /// The time of the curve's last key; 0 without keys.
    float Duration() const override;
    /// A CrossFadeAnimationPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

private:
    Engine::Ref<Engine::AnimationClip> _clip;
    Engine::AnimationCurve _curve;
};

} // namespace Tarn::Corvale::Sequencer::Data
