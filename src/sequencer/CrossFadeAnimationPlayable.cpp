/*
 * Starts an animation once per run, using the component reference as the mark that this has
 * happened. Frame steps and the change to Finished both call Bind while the reference is empty.
 */
#include "sequencer/CrossFadeAnimationPlayable.h"

#include "platform/core/Exceptions.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Sequencer
{

void CrossFadeAnimationPlayable::Bind()
{
    Data::CrossFadeAnimationNode& node = Node();
    auto* animator = node.Target().GetComponent<Tarn::Sequencer::SequenceLegacyAnim>();
    Engine::AnimationClip* clip = node.Clip();
    if (animator == nullptr)
        throw Engine::NullReferenceException("The target has no SequenceLegacyAnim.");
    if (clip == nullptr)
        throw Engine::NullReferenceException("The clip has no animation clip.");
    // Set only after both checks, so a Bind that raises leaves the clip marked as not started.
    _controlledAnimator = animator;
    animator->PlayOnLayer(0, *clip, Engine::WrapMode::Default, 0);
}

void CrossFadeAnimationPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    if (t < StartTime())
        return;
    if (t > EndTime())
    {
        SetState(PlayState::Finished);
        return;
    }
    if (!_controlledAnimator)
        Bind();
}

PlayState CrossFadeAnimationPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        _controlledAnimator = nullptr;
        break;
    case PlayState::Finished:
        // Reached unbound when frames skip the window: with a clip from 2 to 3 and frames at 1.9
        // and 3.1, the animation starts here.
        if (!_controlledAnimator)
            Bind();
        _controlledAnimator = nullptr;
        break;
    default:
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
