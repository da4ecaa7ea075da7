#pragma once
// ScreenFadeController: drives the screen-fade effects a scene lists. A fade source (a sequence's
// screen-fade clip) pushes its instruction, then streams fade values; when the source completes,
// the controller keeps the effects showing the last image (persist) or switches them off.
//
//   idle     effects disabled, no instruction   push -> fading
//   fading   effects enabled, source set        push by another source -> fading (OnInterrupted)
//                                               complete with persist -> holding (OnFadeComplete)
//                                               complete without persist -> idle (OnFadeComplete)
//   holding  effects enabled, instruction kept  push -> fading
//
// A replaced source keeps running, but the controller no longer listens to it. The instruction is
// copied at the push, with a fresh material, so the fade does not depend on the clip data staying
// loaded. Frame-loop thread only; hooks run synchronously inside the call that fires them.

#include "presentation/ScreenFadeEffect.h"
#include "presentation/ScreenFadeInstruction.h"
#include "presentation/ScreenFadeSource.h"

#include "platform/core/EventHook.h"
#include "platform/world/Component.h"

#include <memory>
#include <vector>

namespace Tarn::Corvale::GFX
{

class ScreenFadeController : public Engine::Component
{
    TARN_OBJECT(ScreenFadeController, Engine::Component, "Tarn.Corvale.GFX.ScreenFadeController")

public:
    ~ScreenFadeController() override;

    /// The effects this controller drives, in the order they get each value.
    std::vector<Engine::Ref<ScreenFadeEffect>> effects;
    /// Invoked when a running fade is replaced by a new one (before the new source is listened to).
    Engine::EventHook<> OnInterrupted;
    /// Invoked when the source feeding the fade completes, after the effects were kept or switched off.
    Engine::EventHook<> OnFadeComplete;

    /// Makes `playable` the source of the fade and a copy of `instruction` (with a fresh material) the
    /// instruction in force. Enables the effects when idle or holding. Throws ArgumentNullException
    /// for a null playable.
    void PushInstruction(ScreenFadeSource* playable, const ScreenFadeInstruction& instruction);
    /// Hands the value and the instruction in force to every listed effect, in order.
    void ProcessFrame(float value);
    /// Ends the current source's fade: without `persist` the effects are disabled and the
    /// instruction forgotten. Then stops listening to the source and invokes OnFadeComplete.
    void ClipCompleted(bool persist);
    /// Sets the enabled flag of every listed effect.
    void SetEffectEnabled(bool e);

    /// The source feeding the fade, or null.
    ScreenFadeSource* CurrentPlayable() const noexcept { return currentPlayable_; }
    /// The instruction in force, or null.
    const ScreenFadeInstruction* CurrentInstruction() const noexcept { return currentInstruction_.get(); }
    float CurrentValue() const noexcept { return currentValue_; }

protected:
    void OnDestroy() override;

private:
    friend class ScreenFadeSource;
    void StopListening();
    // The source is being destroyed: its events go with it.
    void ForgetSource(ScreenFadeSource& source);

    ScreenFadeSource* currentPlayable_ = nullptr;
    Engine::ListenerToken completeToken_;
    Engine::ListenerToken frameToken_;
    std::shared_ptr<ScreenFadeInstruction> currentInstruction_;
    float currentValue_ = 0;
};

} // namespace Tarn::Corvale::GFX
