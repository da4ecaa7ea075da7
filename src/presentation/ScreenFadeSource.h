#pragma once
// ScreenFadeSource: what feeds a screen fade (a sequence's screen-fade clip derives from it). The
// source pushes its instruction to the ScreenFadeController, then invokes OnProcessFrame with the
// fade value in [0, 1] every processed frame and OnComplete with its persist flag when it finishes.
//
// A source may be destroyed while a controller still listens to it; the controller then forgets it
// (its fade stays as it is until the next push). Frame-loop thread only.

#include "platform/core/EventHook.h"
#include "platform/core/Object.h"

namespace Tarn::Corvale::GFX
{

class ScreenFadeController;

class ScreenFadeSource
{
public:
    ScreenFadeSource() = default;
    virtual ~ScreenFadeSource();
    ScreenFadeSource(const ScreenFadeSource&) = delete;
    ScreenFadeSource& operator=(const ScreenFadeSource&) = delete;

    /// Invoked with the persist flag when the source finishes.
    Engine::Event<bool> OnComplete;
    /// Invoked with the fade value every processed frame.
    Engine::Event<float> OnProcessFrame;

    /// Whether the source has finished (a finished source is replaced without an interruption).
    virtual bool IsFadeFinished() const = 0;

private:
    friend class ScreenFadeController;
    // The controller listening to this source, told when the source goes.
    Engine::Ref<ScreenFadeController> listener_;
};

} // namespace Tarn::Corvale::GFX
