#pragma once
// ScreenFadePlayable: the playable of a screen-fade clip and the source of the fade it starts. On its
// first frame at or after its start it pushes the node's instruction to the application's screen-fade
// controller; every processed frame it sends the curve's value (clamped to [0, 1]) through
// OnProcessFrame, the last one at the curve's end, and finishes once the time is past its end.
// Finishing invokes OnComplete with the node's persist flag (also when the clip never started, with
// nobody listening then). A reset forgets the controller, so every pass of a looping sequence fades
// again. Without a controller the clip logs an error and finishes at once.

#include "presentation/ScreenFadeController.h"
#include "presentation/ScreenFadeSource.h"
#include "sequencer/ClipPlayable.h"
#include "sequencer/ScreenFadeNode.h"

namespace Tarn::Corvale::Sequencer
{

class ScreenFadePlayable : public ClipPlayable, public GFX::ScreenFadeSource
{
public:
    ScreenFadePlayable(Data::ScreenFadeNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev) {}

    void ProcessFrame(const FrameInfo& frameInfo) override;
    bool IsFadeFinished() const override { return State() == PlayState::Finished; }

    /// The fade value sent last (0 before the first).
    float Value() const noexcept { return _value; }
    /// The controller this pass pushed its instruction to, or null.
    GFX::ScreenFadeController* Controller() const noexcept { return controller.GetIfPresent(); }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::ScreenFadeNode& Node() const { return static_cast<Data::ScreenFadeNode&>(Source()); }

    Engine::Ref<GFX::ScreenFadeController> controller;
    float _value = 0;
};

} // namespace Tarn::Corvale::Sequencer
