/*
 * Moves the tweens on a target along a linear ramp between two progress values. The list of bound
 * tweens doubles as the bound marker: frames and finishing fill it when it is empty, and letting
 * go empties it.
 */
#include "sequencer/TweenPlayable.h"

#include "platform/math/Mathf.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Sequencer
{

void TweenPlayable::Bind()
{
    Engine::SceneObject& target = Node().Target();
    // Clearing first keeps a repeated bind from listing a tween twice.
    _controlledTweens.clear();
    for (const auto& component : target.Components())
        if (!component->IsDestroyed())
            if (auto* tween = dynamic_cast<Animation::TweenBase*>(component.get()))
                _controlledTweens.emplace_back(tween);
}

// The size is read again on each step and no iterator is held, so the loop simply ends if the list
// is cleared under it.
void TweenPlayable::SetProgressOfAll(float progress)
{
    // A tween's Completed hook may reach back into the run and make this clip let go meanwhile.
    for (std::size_t i = 0; i < _controlledTweens.size(); ++i)
        if (Animation::TweenBase* tween = _controlledTweens[i].GetIfPresent())
            tween->SetProgress(progress);
}

void TweenPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    const float start = StartTime();
    if (t < start)
        return;
    if (t > EndTime())
    {
        SetState(PlayState::Finished);
        return;
    }
    if (_controlledTweens.empty())
        Bind();
    const Data::TweenNode& node = Node();
    const float duration = node.Duration();
    // With start 2, duration 4 and t 3, w is 0.25; progress 0.2 to 0.8 then gives 0.35. Duration 0
    // skips the division.
    const float w = duration > 0 ? (t - start) / duration : 1.0f;
    SetProgressOfAll(node.StartProgress() + (node.EndProgress() - node.StartProgress()) * Engine::Mathf::Clamp01(w));
}

void TweenPlayable::CleanUp(bool finished)
{
    const Data::TweenNode& node = Node();
    SetProgressOfAll(finished ? node.EndProgress() : node.StartProgress());
    _controlledTweens.clear();
}

PlayState TweenPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        // A clip that has finished holds no tweens, so resetting it leaves them at the end
        // progress.
        if (!_controlledTweens.empty())
            CleanUp(false);
        break;
    case PlayState::Finished:
        if (_controlledTweens.empty())
            Bind();
        CleanUp(true);
        break;
    default:
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
