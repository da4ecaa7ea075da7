#pragma once
// TweenPlayable: the playable of a tween clip. On its first frame inside its window it binds every
// tween on the target (possibly none), then sets their progress from the node's start progress to
// its end progress as the clip's time goes by (the end progress at once for a clip of duration 0).
// Finishing sets the end progress and lets go of the tweens; a reset returns bound tweens to the
// start progress. Pausing the run simply stops setting progress. Tweens that are destroyed meanwhile
// are skipped.

#include "animation/TweenBase.h"
#include "sequencer/ClipPlayable.h"
#include "sequencer/TweenNode.h"

#include <vector>

namespace Tarn::Corvale::Sequencer
{

class TweenPlayable : public ClipPlayable
{
public:
    TweenPlayable(Data::TweenNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;

    /// The tweens bound for this pass of the clip; empty before binding and after it let go.
    const std::vector<Engine::Ref<Animation::TweenBase>>& ControlledTweens() const noexcept
    {
        return _controlledTweens;
    }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::TweenNode& Node() const { return static_cast<Data::TweenNode&>(Source()); }
    void Bind();
    void SetProgressOfAll(float progress);
    void CleanUp(bool finished);

    // Cleared, not released, when the clip lets go, so binding again on a loop allocates nothing.
    std::vector<Engine::Ref<Animation::TweenBase>> _controlledTweens;
};

} // namespace Tarn::Corvale::Sequencer
