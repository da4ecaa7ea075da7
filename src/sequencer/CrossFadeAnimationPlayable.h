#pragma once
// CrossFadeAnimationPlayable: on its first frame inside its window it finds the target's
// SequenceLegacyAnim and plays the node's clip on layer 0 at once. The animation is not paused with
// the sequence and not stopped at the clip's end; the end only decides when the clip counts as
// finished. Finishing a clip that never bound (skipped, or stopped before its start) still starts
// its animation. A target without a SequenceLegacyAnim, or without a clip, raises NullReferenceException
// (the track reports the clip and finishes it).

#include "sequencer/ClipPlayable.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/SequenceLegacyAnim.h"

namespace Tarn::Corvale::Sequencer
{

class CrossFadeAnimationPlayable : public ClipPlayable
{
public:
    CrossFadeAnimationPlayable(Data::CrossFadeAnimationNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;
    /// The component the clip played through on this pass, or null.
    Tarn::Sequencer::SequenceLegacyAnim* ControlledAnimator() const noexcept
    {
        return _controlledAnimator.GetIfPresent();
    }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::CrossFadeAnimationNode& Node() const { return static_cast<Data::CrossFadeAnimationNode&>(Source()); }
    void Bind();

    Engine::Ref<Tarn::Sequencer::SequenceLegacyAnim> _controlledAnimator;
};

} // namespace Tarn::Corvale::Sequencer
