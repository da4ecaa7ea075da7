/*
 * Drives a screen fade by sending values to a controller through events. The first running frame
 * finds the application's controller and pushes the instruction with this playable as its source;
 * from then on each frame invokes OnProcessFrame, and finishing invokes OnComplete. The controller
 * reference also records whether this pass has pushed its instruction, so a reset clears it.
 */
#include "sequencer/ScreenFadePlayable.h"

#include "app/CorvaleApp.h"
#include "platform/math/Mathf.h"

namespace Tarn::Corvale::Sequencer
{

namespace
{

// Null when there is no application, or when its controller is missing or of another type.
GFX::ScreenFadeController* AppController()
{
    CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? dynamic_cast<GFX::ScreenFadeController*>(app->ScreenFadeController()) : nullptr;
}

} // namespace

void ScreenFadePlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    const float start = StartTime();
    if (t < start)
        return;
    Data::ScreenFadeNode& node = Node();
    // True on the first running frame of a pass, and again if the controller disappears during the
    // clip, when a new one is looked up and given the instruction.
    if (controller.GetIfPresent() == nullptr)
    {
        GFX::ScreenFadeController* found = AppController();
        if (found == nullptr)
        {
            // A story must not stall on a missing service: the clip ends without fading.
            Log().Error(&node, "Screen fade clip {0} has no screen fade controller to fade with and was finished",
                        node.NodeID);
            SetState(PlayState::Finished);
            return;
        }
        controller = found;
        found->PushInstruction(this, node.FadeInstruction());
    }
    const float duration = node.Duration();
    // A zero duration counts as the curve's end, which also avoids dividing by zero.
    const float w = duration > 0 ? (t - start) / duration : 1.0f;
    // The inner clamp holds late frames at the curve's end: start 2, duration 4 and time 7 give
    // 1.25, evaluated at 1. The outer one limits a curve that overshoots.
    _value = Engine::Mathf::Clamp01(node.Curve().Evaluate(Engine::Mathf::Clamp01(w)));
    OnProcessFrame.Invoke(_value);
    // Checked after sending, so the frame that finishes the clip still delivers the end value
    // before OnComplete.
    if (t > EndTime())
        SetState(PlayState::Finished);
}

PlayState ScreenFadePlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        controller = nullptr;
        break;
    case PlayState::Finished:
        OnComplete.Invoke(Node().persist);
        break;
    default:
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
